// The completion request: the input's NUL-terminated words follow the hidden
// request command, with and without descriptions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cli/execute.h"
#include "cli/sample_tree.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The request also logs its failures to the file this names.
  unsetenv("BASH_COMP_DEBUG_FILE");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const cli::Args words = fuzz::parts(fuzz::asText(data, size), '\0');
  for (const char* request : {"__complete", "__completeNoDesc"}) {
    cli::Args args{request};
    args.insert(args.end(), words.begin(), words.end());
    cli::SampleTree tree;
    const int status = cli::execute(tree.root, args, fuzz::devNull(), fuzz::devNull());
    // Given a word to complete, the request always answers, even when it
    // finds nothing to offer.
    if (!words.empty()) fuzz::check(status == 0);
  }
  return 0;
}
