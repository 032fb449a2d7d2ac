// The usage and help texts of a command and the flag tables inside them.
#pragma once

#include <string>

#include "cli/command.h"
#include "cli/command_flags.h"

namespace cli {

// One line per flag, sorted by name: "  -d, --debug" or "      --url string",
// padded so that the usage texts start in one column three blanks after the
// longest left part, then the usage (" (default ...)" when the default is not
// false or empty). No line break after the last line; trailing blanks removed.
std::string flagTable(const FlagList& flags);

// The parent's path and the usage line, with " [flags]" when the command has
// flags, shows them in its usage line and the line does not hold "[flags]".
std::string useLine(const Command& command);

// "Usage:", the use line, the command list, local and inherited flag tables
// and the hint for subcommands; ends with one "\n".
std::string usageText(const Command& command);

// The description (or the summary) without trailing white space and an empty
// line, then the usage text.
std::string helpText(const Command& command);

}  // namespace cli
