// The command-line scan and the flag parsing: the input's NUL-terminated words
// are the arguments of the sample tree of an invented program, whose handlers only
// record their calls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cli/execute.h"
#include "cli/sample_tree.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Completion requests reached through the words would also write here.
  unsetenv("BASH_COMP_DEBUG_FILE");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cli::SampleTree tree;
  cli::execute(tree.root, fuzz::parts(fuzz::asText(data, size), '\0'), fuzz::devNull(), fuzz::devNull());
  return 0;
}
