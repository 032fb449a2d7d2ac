// The flags a command sees: its own, and the persistent flags of its
// ancestors. A name defined nearer the command hides the same name further up.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/flag.h"

namespace cli {

using FlagList = std::vector<Flag*>;

// The command's flags and its own persistent flags.
FlagList localFlags(const Command& command);
// Persistent flags of the ancestors, nearest first, that localFlags() lacks.
FlagList inheritedFlags(const Command& command);
// localFlags() then inheritedFlags(): what parsing the command's words knows.
FlagList knownFlags(const Command& command);

Flag* findFlag(const FlagList& flags, std::string_view name);
Flag* findShorthand(const FlagList& flags, char letter);
// For a word of the form "--name" or "-x" without "=": the flag it names
// (null when `flags` has none of that name); nothing for any other word.
std::optional<Flag*> flagNamedBy(const FlagList& flags, const std::string& word);
// True when the boolean flag "help" is known to `command` and set.
bool helpRequested(const Command& command);
// The flags sorted by name.
FlagList sortedByName(FlagList flags);

}  // namespace cli
