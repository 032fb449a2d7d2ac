// The generated parts of the manual page, rendered from the help texts of
// px's commands, and the template that they are merged into.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "man/help_text.h"

namespace man {

// A command's path from the root ({"px"}, {"px", "completion", "bash"}) and
// its help text.
struct CommandHelp {
  std::vector<std::string> path;
  HelpText help;
};

// Description lines as roff: lines are filled into paragraphs, an empty line
// starts a new paragraph, and indented lines (a tab or blanks in front) are
// shown as they are, as an example block.
std::string renderParagraphs(const std::vector<std::string>& lines);

// A usage line ("px deploy PROJECT_NAME [flags]") as a synopsis entry: the
// first `pathLength` words (the command path) in bold, the names of the
// arguments in italic, brackets and punctuation upright.
std::string renderUsage(std::string_view usage, std::size_t pathLength);

// A flag table as a tagged list: the flag names in bold, the type word in
// italic, the usage text below.
std::string renderFlags(const std::vector<FlagEntry>& flags);

// The synopsis: every usage line of every command, in the order given.
std::string renderSynopsis(const std::vector<CommandHelp>& commands);

// One subsection per command other than the root: its description, usage
// lines, subcommands and own flags. Inherited flags are left to the options
// section, where the root's flags are shown once.
std::string renderCommands(const std::vector<CommandHelp>& commands);

// Replaces each "{{NAME}}" in `page` by values[NAME]. A name without value,
// or a value that is never used, is an error.
base::Result<std::string> fillTemplate(std::string_view page, const std::map<std::string, std::string>& values);

}  // namespace man
