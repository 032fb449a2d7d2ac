/*
 * Answers one shell completion request. completeWords locates the command named by all words
 * except the last, parses their flags, and picks candidates for the last, partial word.
 * answerCompletionRequest then writes those candidates one per line, followed by ":<directive>".
 * The source of candidates is tried in a fixed order: nothing after a help flag, a flag's values
 * while one is being typed, flag names for a word starting with "-", and otherwise child commands
 * plus the command's own completion function.
 */
#include "cli/completion_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "base/trim.h"
#include "cli/command_flags.h"
#include "cli/command_list.h"
#include "cli/flag_parse.h"
#include "cli/locate.h"
#include "cli/quote.h"

namespace cli {
namespace {

// True when `word` is a known flag, without "=", that needs the next word as
// its value.
bool wantsValue(const FlagList& flags, const std::string& word) {
  std::optional<Flag*> flag = flagNamedBy(flags, word);
  // Both the optional and the Flag pointer it holds are checked before the type is read; boolean
  // flags take no separate value word.
  return flag && *flag && (*flag)->type() != FlagType::kBool;
}

void appendFlagNames(std::vector<std::string>& out, const FlagList& flags, const std::string& partial) {
  for (const Flag* flag : sortedByName(flags)) {
    if (flag->changed()) continue;
    // The long name comes first, then the shorthand. An empty shorthand becomes an empty string,
    // which the loop skips. For partial "--s", "-d" does not match but "--site" does.
    std::string names[] = {"--" + flag->name(), flag->shorthand().empty() ? "" : "-" + flag->shorthand()};
    for (const std::string& name : names) {
      if (!name.empty() && name.starts_with(partial)) out.push_back(name + "\t" + flag->usage());
    }
  }
}

// The values of a flag with a fixed set of them that begin with what is typed
// after `prefix`, without file names; for any other flag, nothing, which lets
// the shell complete file names.
Completions valueCandidates(const Flag* flag, const std::string& prefix, const std::string& partial) {
  Completions completions;
  if (flag == nullptr || flag->valueChoices().empty()) return completions;
  // For partial "--site=ht" the prefix is "--site=" and the typed value is "ht". Each choice gets
  // the prefix back, so the shell replaces the whole word.
  const std::string_view typed = std::string_view(partial).substr(prefix.size());
  for (const std::string& choice : flag->valueChoices()) {
    if (choice.starts_with(typed)) completions.candidates.push_back(prefix + choice);
  }
  completions.directive = kNoFileCompletion;
  return completions;
}

Completions flagCandidates(const Command& command, const std::string& partial) {
  // The directive is kNoFileCompletion even when nothing matches. Inherited flags come before
  // local ones, and each list is sorted by name.
  Completions completions{{}, kNoFileCompletion};
  appendFlagNames(completions.candidates, inheritedFlags(command), partial);
  appendFlagNames(completions.candidates, localFlags(command), partial);
  return completions;
}

// The line written for a candidate: its first line, without the description
// when none is wanted, trimmed of white space.
std::string candidateLine(std::string candidate, bool descriptions) {
  // find gives npos when there is no tab, and substr then keeps the whole string. A candidate
  // "mute\t" with an empty summary trims to "mute".
  if (!descriptions) candidate = candidate.substr(0, candidate.find('\t'));
  return std::string(base::trimSpace(candidate.substr(0, candidate.find('\n'))));
}

void appendToDebugFile(const std::string& line) {
  const char* path = std::getenv("BASH_COMP_DEBUG_FILE");
  if (!path || !*path) return;
  // Appending keeps earlier lines; a created file gets mode 0644 minus the process umask.
  int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  ssize_t written = ::write(fd, line.data(), line.size());
  (void)written;  // diagnostics only: a failed write is not reported
  ::close(fd);
}

}  // namespace

std::string directiveText(int directive) {
  static constexpr struct {
    int bit;
    const char* text;
  } kBits[] = {{kDirectiveError, "error"},
               {kNoSpace, "no space after the word"},
               {kNoFileCompletion, "no file completion"},
               {kFilterFileExtensions, "file names filtered by extension"},
               {kDirectoriesOnly, "directories only"}};
  std::string text;
  for (const auto& entry : kBits) {
    // Bits are named in table order, lowest first, joined by ", ". For example, 6 gives "no space
    // after the word, no file completion", and bits outside the table are not named.
    if (directive & entry.bit) text += (text.empty() ? "" : ", ") + std::string(entry.text);
  }
  return text.empty() ? "default (file completion)" : text;
}

Completions childCandidates(const Command& command, const std::string& partial) {
  Completions completions;
  for (const Command* child : listedChildren(command)) {
    if (child->name().starts_with(partial)) completions.candidates.push_back(child->name() + "\t" + child->summary());
    // This is set inside the loop, so any listed child turns off file completion even when none of
    // them matches `partial`.
    completions.directive = kNoFileCompletion;
  }
  return completions;
}

CompletionAnswer completeWords(Run& run, const Args& words) {
  std::string partial = words.empty() ? "" : words.back();
  // The empty check keeps end() - 1 from going before begin(); with no words, both the partial
  // word and `before` are empty.
  Args before(words.begin(), words.empty() ? words.end() : words.end() - 1);
  Located located = locate(run.root(), before);
  if (located.unknown) {
    return {{},
            "cannot complete: unknown command " + quote(*located.unknown) + " for " + quote(run.root().commandPath())};
  }
  Command& command = *located.command;
  // The help flag is added before the flags are collected, so "--help" and "-h" parse and are
  // offered like the others.
  if (!command.flagParsingDisabled()) run.giveHelpFlag(command);
  FlagList flags = knownFlags(command);
  Args rest = located.rest;
  // The flag whose value is being typed, and what comes before the value in
  // the word ("--name=" or nothing).
  const std::size_t equals = partial.find('=');
  bool flagValue = partial.starts_with("-") && equals != std::string::npos;
  const Flag* valueFlag = nullptr;
  std::string valuePrefix;
  if (flagValue) {
    valuePrefix = partial.substr(0, equals + 1);
    // An unknown flag name gives a null flag, for which valueCandidates returns nothing with
    // directive 0.
    valueFlag = flagNamedBy(flags, partial.substr(0, equals)).value_or(nullptr);
  }
  // When a flag such as "--site" ends the preceding words, the partial word is its value. The flag
  // is popped so the parser does not see a flag missing its value.
  if (!rest.empty() && wantsValue(flags, rest.back())) {
    flagValue = true;
    valueFlag = *flagNamedBy(flags, rest.back());
    rest.pop_back();
  }
  ParsedWords parsed{rest, false};
  if (!command.flagParsingDisabled()) {
    base::Result<ParsedWords> result = parseFlags(flags, rest);
    if (!result) return {{}, "cannot complete: " + result.error().message};
    parsed = std::move(result.value());
  }
  // After a help flag nothing is offered and file names are turned off.
  if (helpRequested(command)) return {{{}, kNoFileCompletion}, std::nullopt};
  if (flagValue) return {valueCandidates(valueFlag, valuePrefix, partial), std::nullopt};
  // After "--" the parser marks the words terminated, so "-" is completed as an argument instead
  // of as a flag.
  if (partial.starts_with("-") && !parsed.terminated) return {flagCandidates(command, partial), std::nullopt};
  Completions completions;
  // Child commands are offered only while no positional argument has been typed, so "bake shop r"
  // gets none.
  if (parsed.positional.empty()) completions = childCandidates(command, partial);
  if (command.completion()) {
    Completions own = command.completion()(command, parsed.positional, partial);
    completions.candidates.insert(completions.candidates.end(), own.candidates.begin(), own.candidates.end());
    // The command's own directive replaces the one childCandidates set.
    completions.directive = own.directive;
  }
  return {completions, std::nullopt};
}

int answerCompletionRequest(Run& run, const Args& words, bool descriptions) {
  CompletionAnswer answer = completeWords(run, words);
  if (answer.error) {
    std::string line = "[Debug] [Error] " + *answer.error + "\n";
    appendToDebugFile(line);
    writeText(run.err(), line);
  }
  std::string text;
  for (const std::string& candidate : answer.completions.candidates) {
    text += candidateLine(candidate, descriptions) + "\n";
  }
  // The directive line always comes last, after any candidates; when there is an error it is ":0".
  text.append(":").append(std::to_string(answer.completions.directive)).append("\n");
  writeText(run.out(), text);
  writeText(run.err(), "Completion ended with directive: " + directiveText(answer.completions.directive) + "\n");
  return 0;
}

}  // namespace cli
