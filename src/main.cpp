#include "cmd/output.h"
#include "cmd/root.h"

int main(int argc, char** argv) {
  cmd::reserveStandardStreams();
  return cmd::finishOutput(cmd::Execute(argc, argv));
}
