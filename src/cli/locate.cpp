/*
 * Finds which command a command line names before any flag is parsed. scanCandidate skips flag
 * words, and the values of flags that take one, using the flags the current command knows, and
 * gives the first other word. locate descends into the child with that name or alias and removes
 * the word from the list. It repeats until no candidate remains or the candidate names no child.
 */
#include "cli/locate.h"

#include <algorithm>

#include "cli/command_flags.h"

namespace cli {
namespace {

// True when `word` is a flag that takes the word after it as its value; an
// unknown flag is taken to do so.
bool takesNextWord(const FlagList& flags, const std::string& word) {
  // Empty optional: not taken as a flag word, so false. Holding null: an unknown flag, which
  // counts as taking a value. Holding a flag: true unless it is boolean.
  std::optional<Flag*> flag = flagNamedBy(flags, word);
  return flag && !(*flag && (*flag)->type() == FlagType::kBool);
}

Command* findChild(const Command& command, const std::string& word) {
  for (Command* child : command.commands()) {
    if (child->hasNameOrAlias(word)) return child;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> scanCandidate(const Command& command, const Args& words) {
  FlagList flags = knownFlags(command);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // "--" ends the search, so in "-- signin" the command stays the root.
    if (word == "--") return std::nullopt;
    if (takesNextWord(flags, word)) {
      // Skips the value as well: in "--site X signin", X is passed over and signin is the
      // candidate.
      ++i;
    } else if (!word.empty() && word[0] != '-') {
      return word;
    }
  }
  return std::nullopt;
}

Located locate(Command& root, const Args& words) {
  Located located{&root, words, "", std::nullopt};
  while (std::optional<std::string> candidate = scanCandidate(*located.command, located.rest)) {
    Command* child = findChild(*located.command, *candidate);
    if (!child) {
      // Only at the root is the word reported; below it the word stays in `rest` and becomes
      // positional, as "group other" shows.
      if (located.command == &root) located.unknown = candidate;
      break;
    }
    located.command = child;
    located.calledAs = *candidate;
    // Removes the first word equal to the name, which may be an earlier flag value: "--site signin
    // -d signin" drops the first "signin".
    located.rest.erase(std::find(located.rest.begin(), located.rest.end(), *candidate));
  }
  return located;
}

}  // namespace cli
