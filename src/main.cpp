/*
 * Runs two base setup calls, then returns what commands::execute gives for the arguments.
 */
#include "base/private_memory.h"
#include "base/standard_streams.h"
#include "commands/command_table.h"

int main(int argc, char** argv) {
  base::keepMemoryPrivate();
  base::reserveStandardStreams();
  return commands::execute(argc, argv);
}
