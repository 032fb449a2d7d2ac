// Texts in quotes for messages. A quoted text may hold anything (a user's
// word, a URL, a server's answer), so what would not show as itself, or
// would steer the terminal, is written in another form.
#pragma once

#include <string>
#include <string_view>

namespace base {

// How quote() writes the characters beyond ASCII that do not print.
enum class Unprintable {
  // Terminal controls (isTerminalControl: C1 and bidirectional controls) and
  // bytes that are not well-formed UTF-8 as U+FFFD; every other character
  // as it is.
  kReplaced,
  // As escapes: a code point that does not print as \u00a0 or \U000e0001, a
  // byte that is not part of well-formed UTF-8 as \xff.
  kEscaped,
};

// `text` in double quotes: quote, backslash and ASCII control bytes written
// as backslash escapes (\", \\, \n, \x01, ...), printable ASCII as it is, the
// rest as `shown` says.
std::string quote(std::string_view text, Unprintable shown = Unprintable::kReplaced);

// The code point `c` in single quotes, escaped like quote() with
// Unprintable::kEscaped (a single quote becomes \'); one that is not a code
// point shows as U+FFFD.
std::string quoteRune(char32_t c);

}  // namespace base
