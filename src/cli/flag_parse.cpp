/*
 * Turns a command's words into flag values and positional words in one pass. The shared Cursor
 * lets parseLong and parseLetter take the following word as a value. Each flag word goes to
 * parseLong for "--" or to parseShort, which reads its letters one at a time through parseLetter.
 * Values are written into the flags as they are met, so when an error stops parsing, the earlier
 * flags keep what they were given.
 */
#include "cli/flag_parse.h"

#include "cli/quote.h"

namespace cli {
namespace {

// The words still to parse.
struct Cursor {
  // A reference: the word list must outlive the cursor.
  const Args& words;
  size_t next = 0;
  bool done() const { return next >= words.size(); }
  const std::string& take() { return words[next++]; }
};

// The word has at least three characters here, since parseFlags handles "--" itself, so the name
// is never empty. Example "--url=a=b": the first '=' splits off "url", and the value is "a=b". A
// string flag without '=' takes the next word even if it starts with '-'; a boolean without '='
// never does.
base::Status parseLong(const FlagList& flags, const std::string& word, Cursor& cursor) {
  std::string_view name = std::string_view(word).substr(2);
  if (name.front() == '-' || name.front() == '=') return base::Error{"bad flag syntax: " + word};
  size_t equals = name.find('=');
  Flag* flag = findFlag(flags, name.substr(0, equals));
  if (!flag) return base::Error{"unknown flag: --" + std::string(name.substr(0, equals))};
  if (equals != std::string_view::npos) return flag->set(name.substr(equals + 1));
  if (flag->type() == FlagType::kBool) return flag->set("true");
  if (cursor.done()) return base::Error{"flag needs an argument: " + word};
  return flag->set(cursor.take());
}

// "'x' in -xyz": a letter and the rest of its word, as messages show them.
std::string letterIn(std::string_view letters) {
  // The cast keeps bytes above 127 from becoming negative before quoteRune sees them.
  return quoteRune(static_cast<unsigned char>(letters.front())) + " in -" + std::string(letters);
}

// One letter at the start of `letters` (the rest of a short-flag word); gives
// the letters still to read.
base::Result<std::string_view> parseLetter(const FlagList& flags, std::string_view letters, Cursor& cursor) {
  // `letters` is never empty: parseShort loops only while letters remain.
  Flag* flag = findShorthand(flags, letters.front());
  if (!flag) return base::Error{"unknown shorthand flag: " + letterIn(letters)};
  base::Status status;
  std::string_view rest = letters.substr(1);
  // "=value" needs at least one character after '='. For "-d=" the letters are "d=", so this is
  // skipped: d is set true and "=" is then read as a letter, giving "unknown shorthand flag: '='
  // in -=".
  if (letters.size() > 2 && letters[1] == '=') {
    status = flag->set(letters.substr(2));
    rest = {};
  } else if (flag->type() == FlagType::kBool) {
    status = flag->set("true");
  } else if (letters.size() > 1) {
    status = flag->set(rest);
    rest = {};
  } else if (!cursor.done()) {
    status = flag->set(cursor.take());
  } else {
    status = base::Error{"flag needs an argument: " + letterIn(letters)};
  }
  // A Status holding a value is an error; otherwise the remaining letters go back to parseShort.
  if (status) return *status;
  return rest;
}

base::Status parseShort(const FlagList& flags, const std::string& word, Cursor& cursor) {
  std::string_view letters = std::string_view(word).substr(1);
  while (!letters.empty()) {
    base::Result<std::string_view> rest = parseLetter(flags, letters, cursor);
    if (!rest) return rest.error();
    letters = rest.value();
  }
  return std::nullopt;
}

}  // namespace

// Words shorter than two characters or not starting with '-' are positional, which covers "", "-"
// and "a". Flags after a positional word are still parsed, so "P -d Q" sets debug and keeps P and
// Q. At "--", the cursor already points past it, so every later word is copied as positional and
// the loop ends.
base::Result<ParsedWords> parseFlags(const FlagList& flags, const Args& words) {
  ParsedWords parsed;
  Cursor cursor{words};
  while (!cursor.done()) {
    const std::string& word = cursor.take();
    if (word.size() < 2 || word[0] != '-') {
      parsed.positional.push_back(word);
      continue;
    }
    if (word == "--") {
      parsed.terminated = true;
      parsed.positional.insert(parsed.positional.end(), words.begin() + cursor.next, words.end());
      break;
    }
    base::Status status = word[1] == '-' ? parseLong(flags, word, cursor) : parseShort(flags, word, cursor);
    if (status) return *status;
  }
  return parsed;
}

}  // namespace cli
