/*
 * Builds the help and usage texts of a command. helpText puts the description or summary before
 * usageText. usageText joins the use line, the list of listed children and flag tables built by
 * flagTable. Names are padded to a column computed over all children.
 */
#include "cli/usage.h"

#include <algorithm>

#include "base/trim.h"
#include "cli/command_list.h"
#include "cli/quote.h"

namespace cli {
namespace {

constexpr size_t kMinNameWidth = 11;

// Number of code points, the unit in which names are padded.
size_t codePoints(const std::string& text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx); "café" is five bytes but
  // four code points.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string leftPart(const Flag& flag) {
  // Both forms put eight characters before the name ("  -d, --" and "      --"), so long names
  // line up whether or not there is a shorthand.
  std::string left =
      flag.shorthand().empty() ? "      --" + flag.name() : "  -" + flag.shorthand() + ", --" + flag.name();
  if (flag.type() == FlagType::kString) left += " string";
  return left;
}

std::string defaultNote(const Flag& flag) {
  const std::string& value = flag.defaultValue();
  // String defaults are quoted and omitted when empty; other defaults are shown as they are unless
  // they are "false".
  if (flag.type() == FlagType::kString) return value.empty() ? "" : " (default " + quote(value) + ")";
  return value == "false" ? "" : " (default " + value + ")";
}

// `usage` with its later lines indented to `column`.
std::string indentLines(const std::string& usage, size_t column) {
  std::string out;
  for (char c : usage) {
    out += c;
    // Each line break is followed by `column` blanks, which puts later usage lines under the
    // first.
    if (c == '\n') out.append(column, ' ');
  }
  return out;
}

// Width of the name column: the longest child name, hidden ones included.
size_t nameWidth(const Command& command) {
  size_t width = kMinNameWidth;
  // The width counts bytes and includes hidden children, with at least 11; a hidden 21-byte name
  // widens the column even though it is not listed.
  for (const Command* child : command.commands()) width = std::max(width, child->name().size());
  return width;
}

std::string commandList(const Command& command) {
  size_t width = nameWidth(command);
  std::string out = "\n\nAvailable Commands:";
  for (const Command* child : listedChildren(command)) {
    std::string name = child->name();
    size_t length = codePoints(name);
    // The padding fills to the width, and one more blank follows it; with width 11, "open" gets
    // seven blanks and then the separating blank.
    out += "\n  " + name + std::string(width > length ? width - length : 0, ' ') + " " + child->summary();
  }
  return out;
}

bool hasAnyFlag(const Command& command) { return !knownFlags(command).empty(); }

}  // namespace

std::string flagTable(const FlagList& flags) {
  FlagList sorted = sortedByName(flags);
  size_t width = 0;
  // The widest left part sets the column; for "  -d, --debug" (13) and "  -h, --help" (12), usages
  // start at column 16, so help gets four blanks.
  for (const Flag* flag : sorted) width = std::max(width, leftPart(*flag).size());
  std::string out;
  for (const Flag* flag : sorted) {
    std::string left = leftPart(*flag);
    out += left + std::string(width - left.size() + 3, ' ') + indentLines(flag->usage(), width + 3) +
           defaultNote(*flag) + "\n";
  }
  // Trimming drops the final line break and the blanks left when the last usage is empty.
  return std::string(base::trimRight(out));
}

std::string useLine(const Command& command) {
  std::string line = command.parent() ? command.parent()->commandPath() + " " + command.use() : command.use();
  // Works through the parent's path, so a child's line starts with the full path of its parent.
  if (command.flagsInUseLine() && hasAnyFlag(command) && line.find("[flags]") == std::string::npos) {
    line += " [flags]";
  }
  return line;
}

std::string usageText(const Command& command) {
  // The subcommand line, the command list and the closing hint all depend on listed children being
  // present.
  bool listsChildren = hasAvailableChildren(command);
  std::string out = "Usage:";
  if (command.runnable()) out += "\n  " + useLine(command);
  if (listsChildren) out += "\n  " + command.commandPath() + " [command]";
  if (listsChildren) out += commandList(command);
  FlagList local = localFlags(command);
  if (!local.empty()) out += "\n\nFlags:\n" + flagTable(local);
  FlagList inherited = inheritedFlags(command);
  if (!inherited.empty()) out += "\n\nGlobal Flags:\n" + flagTable(inherited);
  if (listsChildren) {
    out += "\n\nUse \"" + command.commandPath() + " [command] --help\" for more information about a command.";
  }
  return out + "\n";
}

std::string helpText(const Command& command) {
  const std::string& text = command.description().empty() ? command.summary() : command.description();
  std::string out;
  if (!text.empty()) out = std::string(base::trimRight(text)) + "\n\n";
  // A command that is neither runnable nor has children gets only its text.
  if (command.runnable() || !command.commands().empty()) out += usageText(command);
  return out;
}

}  // namespace cli
