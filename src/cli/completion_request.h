// Answers to the completion requests that the shell scripts make: candidates
// for the last word of a command line, one per line, then ":<directive>".
#pragma once

#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/run.h"

namespace cli {

// Directive bits telling the shell what to do with the candidates; 0 lets it
// complete file names.
inline constexpr int kDirectiveError = 1;
inline constexpr int kNoSpace = 2;
inline constexpr int kNoFileCompletion = 4;
inline constexpr int kFilterFileExtensions = 8;
inline constexpr int kDirectoriesOnly = 16;

// The directive in words, for the diagnostic line on the error stream.
std::string directiveText(int directive);

// The listed children of `command` and its help command whose names begin
// with `partial`, as "name\tsummary"; directive kNoFileCompletion when the
// command lists any child, 0 otherwise.
Completions childCandidates(const Command& command, const std::string& partial);

struct CompletionAnswer {
  Completions completions;
  std::optional<std::string> error;  // why the request could not be answered
};

// What completes the last of `words` (possibly empty) after the words before
// it, located and parsed like a command line from the run's root.
CompletionAnswer completeWords(Run& run, const Args& words);

// Writes the answer for `words` (at least one): on failure first a
// "[Debug] [Error] " line to the error stream and to the file named by
// BASH_COMP_DEBUG_FILE; then the candidates (names only without
// `descriptions`), ":<directive>" and the diagnostic line. Gives 0.
int answerCompletionRequest(Run& run, const Args& words, bool descriptions);

}  // namespace cli
