#include "commands/command_table.h"

int main(int argc, char** argv) { return commands::execute(argc, argv); }
