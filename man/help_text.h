// The help text that px prints for a command, taken apart into the pieces a
// manual page shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace man {

// One line of a flag table: "-h, --help" and "help for login". A usage text
// that runs over several lines has them joined by "\n".
struct FlagEntry {
  std::string left;
  std::string usage;
};

// One line of "Available Commands:".
struct CommandEntry {
  std::string name;
  std::string summary;
};

struct HelpText {
  std::vector<std::string> description;  // the lines above "Usage:", no trailing empty ones
  std::vector<std::string> usage;        // the lines under "Usage:", indentation removed
  std::vector<CommandEntry> commands;    // "Available Commands:"
  std::vector<FlagEntry> flags;          // "Flags:"
  std::vector<FlagEntry> globalFlags;    // "Global Flags:"
};

// Takes apart a help text: the description, an empty line, "Usage:" and the
// sections that follow it, each introduced by its heading and made of lines
// indented by two blanks. The closing "Use "..." for more information" line is
// dropped. A line that fits nowhere is an error naming it, so that a change
// of layout stops the page from being built rather than garbling it.
base::Result<HelpText> parseHelpText(std::string_view text);

}  // namespace man
