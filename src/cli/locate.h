// Locating the command that a command line names, before any flag is parsed.
#pragma once

#include <optional>
#include <string>

#include "cli/command.h"

namespace cli {

struct Located {
  Command* command = nullptr;
  Args rest;             // the words left once the command names are taken out
  std::string calledAs;  // the word that named the command; empty for the root
  // At the root only: the first non-flag word, which names no child.
  std::optional<std::string> unknown;
};

// The first word among `words` that is not a flag or the value of one, as far
// as `command` knows its flags: a boolean flag stands alone, any other
// "--name" or "-x" word takes the next word with it, "--" ends the scan.
std::optional<std::string> scanCandidate(const Command& command, const Args& words);

// Walks down from `root` while the next candidate names a child (by name or
// alias), taking the first word equal to that name out of the list each time.
Located locate(Command& root, const Args& words);

}  // namespace cli
