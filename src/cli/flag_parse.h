// Parsing a command's words into flag values and positional words.
#pragma once

#include "base/result.h"
#include "cli/command.h"
#include "cli/command_flags.h"

namespace cli {

struct ParsedWords {
  Args positional;          // in their order on the command line
  bool terminated = false;  // "--" was among the words
};

// Sets the flags named among `words` (long "--name", "--name=value",
// "--name value"; short letters "-d", "-dv", "-x=value", "-xvalue",
// "-x value") and collects the other words. "--" makes every later word
// positional, and so are "-" and the empty word. The first error ends parsing.
base::Result<ParsedWords> parseFlags(const FlagList& flags, const Args& words);

}  // namespace cli
