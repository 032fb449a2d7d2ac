/*
 * Parses a command's help text line by line. Everything before the "Usage:" line is the
 * description. After that, a Section state decides which helper takes each line indented by two
 * blanks: a heading sets the state and an empty line resets it. The helpers append to the
 * HelpText's vectors and return a Status, and the first error ends the parse with a message naming
 * the line.
 */
#include "man/help_text.h"

#include <sstream>

#include "base/trim.h"

namespace man {
namespace {

enum class Section { kUsage, kCommands, kFlags, kGlobalFlags, kNone };

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string_view trimLeft(std::string_view s) { return base::trimLeft(s, " "); }

bool sectionHeading(std::string_view line, Section* section) {
  if (line == "Usage:")
    *section = Section::kUsage;
  else if (line == "Available Commands:")
    *section = Section::kCommands;
  else if (line == "Flags:")
    *section = Section::kFlags;
  else if (line == "Global Flags:")
    *section = Section::kGlobalFlags;
  else
    return false;
  return true;
}

base::Error unexpected(std::string_view line) {
  return base::Error{"unexpected line in help text: \"" + std::string(line) + "\""};
}

// "  name   summary": the name up to the first blank, the summary after the
// blanks that pad it.
base::Status addCommand(std::string_view line, std::vector<CommandEntry>* out) {
  // The caller has already checked the two-blank indent, so substr(2) always has those characters
  // to skip.
  std::string_view body = line.substr(2);
  std::size_t end = body.find(' ');
  // A name needs a blank after it, so "  login" alone is rejected, as is a line with a third
  // leading blank.
  if (body.empty() || body.front() == ' ' || end == std::string_view::npos) return unexpected(line);
  out->push_back({std::string(body.substr(0, end)), std::string(trimLeft(body.substr(end)))});
  return std::nullopt;
}

// "  -h, --help   usage" or "      --url string   usage": the left part
// ends at the first run of three blanks. A line without a flag continues the
// usage text of the line before it.
base::Status addFlag(std::string_view line, std::vector<FlagEntry>* out) {
  std::string_view body = trimLeft(line);
  // A continuation line that comes before any flag has nothing to join onto, so it is an error.
  if (!body.starts_with("-")) {
    if (out->empty()) return unexpected(line);
    out->back().usage.append("\n").append(body);
    return std::nullopt;
  }
  // For "-v, --verbose   be loud", left is "-v, --verbose" and usage is "be loud". Without a
  // three-blank gap, the whole line is the left part and usage stays empty.
  std::size_t gap = body.find("   ");
  if (gap == std::string_view::npos) {
    out->push_back({std::string(body), ""});
  } else {
    out->push_back({std::string(body.substr(0, gap)), std::string(trimLeft(body.substr(gap)))});
  }
  return std::nullopt;
}

}  // namespace

base::Result<HelpText> parseHelpText(std::string_view text) {
  std::vector<std::string> lines = splitLines(text);
  HelpText help;
  std::size_t i = 0;
  // If "Usage:" is never found, i reaches the end and the text is refused.
  for (; i < lines.size() && lines[i] != "Usage:"; ++i) help.description.push_back(lines[i]);
  if (i == lines.size()) return base::Error{"help text without \"Usage:\""};
  while (!help.description.empty() && help.description.back().empty()) help.description.pop_back();

  Section section = Section::kNone;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // An empty line ends a section, so the next line must be a heading or the closing "Use" line.
    if (line.empty()) {
      section = Section::kNone;
      continue;
    }
    if (sectionHeading(line, &section)) continue;
    if (section == Section::kNone && line.starts_with("Use \"") &&
        line.ends_with(" for more information about a command.")) {
      continue;
    }
    if (section == Section::kNone || !line.starts_with("  ")) return unexpected(line);
    base::Status status;
    switch (section) {
      // Only the first two blanks are removed, so deeper indentation in usage lines is kept.
      case Section::kUsage: help.usage.emplace_back(line.substr(2)); break;
      case Section::kCommands: status = addCommand(line, &help.commands); break;
      case Section::kFlags: status = addFlag(line, &help.flags); break;
      case Section::kGlobalFlags: status = addFlag(line, &help.globalFlags); break;
      case Section::kNone: break;
    }
    if (status) return *status;
  }
  // A "Usage:" heading with no indented line under it still fails here.
  if (help.usage.empty()) return base::Error{"help text without a usage line"};
  return help;
}

}  // namespace man
