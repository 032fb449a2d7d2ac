/*
 * Turns parsed help texts into roff for the px(1) page and merges the pieces into a template.
 * renderSynopsis and renderCommands walk the CommandHelp list in order and call renderUsage,
 * renderParagraphs and renderFlags. Those in turn build on the escaping and font helpers of
 * roff.h. fillTemplate then puts the resulting strings in place of "{{NAME}}" placeholders. No
 * state is kept between calls.
 */
#include "man/manpage.h"

#include <set>

#include "base/trim.h"
#include "man/roff.h"

namespace man {
namespace {

// A line counts as indented when it starts with a tab or a blank; an empty line never does.
bool indented(std::string_view line) { return !line.empty() && (line.front() == '\t' || line.front() == ' '); }

std::string_view trimLeft(std::string_view s) { return base::trimLeft(s, " \t"); }

// Splits on blanks only: runs of blanks give no empty words, and tabs stay inside words.
std::vector<std::string> splitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = text.find_first_not_of(' ', i);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(start, end - start));
    i = end;
  }
  return words;
}

bool nameChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// An argument word: runs of name characters in italic, the rest upright
// ("[PACKAGE_NAME]" gives "[\fIPACKAGE_NAME\fR]").
std::string renderArgument(std::string_view word) {
  std::string out;
  std::size_t i = 0;
  while (i < word.size()) {
    std::size_t j = i;
    bool name = nameChar(word[i]);
    while (j < word.size() && nameChar(word[j]) == name) ++j;
    std::string_view run = word.substr(i, j - i);
    out += name ? italic(run) : escapeText(run);
    i = j;
  }
  return out;
}

// "-h, --help" gives \fB\-h\fR, \fB\-\-help\fR; "--url string" gives
// \fB\-\-url\fR \fIstring\fR.
std::string renderFlagNames(std::string_view left) {
  std::string out;
  for (const std::string& word : splitWords(left)) {
    if (!out.empty()) out += ' ';
    // A word without a leading "-" is a type word such as "string".
    if (!word.starts_with("-")) {
      out += italic(word);
    } else if (word.ends_with(",")) {
      // The trailing comma of a word such as "-h," stays upright, outside the bold.
      out += bold(std::string_view(word).substr(0, word.size() - 1)) + ",";
    } else {
      out += bold(word);
    }
  }
  return out;
}

std::string joinPath(const std::vector<std::string>& path) {
  std::string out;
  for (const std::string& name : path) out += (out.empty() ? "" : " ") + name;
  return out;
}

}  // namespace

std::string renderParagraphs(const std::vector<std::string>& lines) {
  std::string out;
  bool paragraphOpen = false;  // text has been written since the last break
  bool example = false;        // inside an example block
  auto breakParagraph = [&] {
    if (example) out += ".EE\n.RE\n";
    example = false;
    paragraphOpen = false;
  };
  for (const std::string& line : lines) {
    if (line.empty()) {
      breakParagraph();
      continue;
    }
    // Changing between plain and indented lines ends the current paragraph or example block, so an
    // example always begins a block of its own.
    if (indented(line) != example) breakParagraph();
    // ".PP" is written only between paragraphs and never first, so a single paragraph comes out as
    // just its lines.
    if (!paragraphOpen && !out.empty()) out += ".PP\n";
    if (indented(line) && !example) {
      out += ".RS 4\n.EX\n";
      example = true;
    }
    // Lines inside an example lose their leading indent. escapeLine then guards any "." that ends
    // up at the front after the trim.
    out += escapeLine(example ? trimLeft(line) : std::string_view(line)) + "\n";
    paragraphOpen = true;
  }
  // Closes an example block that runs to the last line.
  breakParagraph();
  return out;
}

std::string renderUsage(std::string_view usage, std::size_t pathLength) {
  std::vector<std::string> words = splitWords(usage);
  // The first word, the program name, follows .SY escaped but not bold. An empty usage gives a
  // bare .SY.
  std::string out = ".SY " + escapeText(words.empty() ? "" : words.front()) + "\n";
  std::string rest;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (!rest.empty()) rest += ' ';
    // Words before pathLength belong to the command path. For example, with pathLength 2, "px
    // deploy X" sets "deploy" in bold and passes "X" to renderArgument.
    rest += i < pathLength ? bold(words[i]) : renderArgument(words[i]);
  }
  // When the first argument starts with punctuation, the line can begin with "." or "'". It then
  // gets the \& guard so that roff does not read it as a request.
  if (!rest.empty()) out += (rest.front() == '.' || rest.front() == '\'' ? "\\&" : "") + rest + "\n";
  return out + ".YS\n";
}

std::string renderFlags(const std::vector<FlagEntry>& flags) {
  std::string out;
  for (const FlagEntry& flag : flags) {
    out += ".TP\n" + renderFlagNames(flag.left) + "\n";
    std::size_t start = 0;
    // The <= test makes an empty usage still write one, empty, line. For example,
    // "First.\nSecond." gives the line "First.", then .br, then "Second.".
    while (start <= flag.usage.size()) {
      std::size_t end = flag.usage.find('\n', start);
      if (end == std::string::npos) end = flag.usage.size();
      if (start > 0) out += ".br\n";
      out += escapeLine(std::string_view(flag.usage).substr(start, end - start)) + "\n";
      start = end + 1;
    }
  }
  return out;
}

std::string renderSynopsis(const std::vector<CommandHelp>& commands) {
  std::string out;
  for (const CommandHelp& command : commands) {
    for (const std::string& usage : command.help.usage) {
      // The path length tells renderUsage how many leading words of each usage line form the
      // command path.
      out += renderUsage(usage, command.path.size());
    }
  }
  return out;
}

std::string renderCommands(const std::vector<CommandHelp>& commands) {
  std::string out;
  for (const CommandHelp& command : commands) {
    // The root, whose path is just {"px"}, is skipped here; its description and flags are filled
    // into other template sections.
    if (command.path.size() < 2) continue;
    out += ".SS \"" + escapeText(joinPath(command.path)) + "\"\n";
    out += renderParagraphs(command.help.description);
    // Separates the description from the usage entries.
    out += ".PP\n";
    for (const std::string& usage : command.help.usage) {
      out += renderUsage(usage, command.path.size());
    }
    if (!command.help.commands.empty()) {
      out += ".PP\nCommands:\n.RS 4\n";
      for (const CommandEntry& child : command.help.commands) {
        out += ".TP\n" + bold(child.name) + "\n" + escapeLine(child.summary) + "\n";
      }
      out += ".RE\n";
    }
    if (!command.help.flags.empty()) {
      out += ".PP\nFlags:\n.RS 4\n" + renderFlags(command.help.flags) + ".RE\n";
    }
  }
  return out;
}

base::Result<std::string> fillTemplate(std::string_view page, const std::map<std::string, std::string>& values) {
  std::string out;
  std::set<std::string> used;
  std::size_t i = 0;
  while (true) {
    std::size_t open = page.find("{{", i);
    if (open == std::string_view::npos) break;
    // The closing braces are searched for only after the opening ones, so the name is exactly the
    // text between the two pairs.
    std::size_t close = page.find("}}", open + 2);
    if (close == std::string_view::npos) return base::Error{"unclosed \"{{\" in the template"};
    std::string name(page.substr(open + 2, close - open - 2));
    auto value = values.find(name);
    if (value == values.end()) return base::Error{"no value for {{" + name + "}}"};
    // Text between placeholders is copied unchanged. Inserted values are not scanned again, so a
    // "{{" inside a value stays as it is.
    out += page.substr(i, open - i);
    out += value->second;
    used.insert(name);
    i = close + 2;
  }
  out += page.substr(i);
  // Every supplied value must have been used at least once; using a placeholder twice is allowed.
  for (const auto& [name, value] : values) {
    if (!used.contains(name)) return base::Error{"{{" + name + "}} does not occur in the template"};
  }
  return out;
}

}  // namespace man
