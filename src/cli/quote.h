// Quoted forms of texts for messages: double-quoted with escapes, single-quoted
// letters, and lists of words in back quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// `text` in double quotes; quotes, backslashes, control characters, invalid
// UTF-8 bytes and non-printable characters are escaped (\", \\, \n, \x01,
// \u00a0, ...). Printable non-ASCII characters stay as they are
// (base::quote with base::Unprintable::kEscaped).
std::string quote(std::string_view text);

// The code point `c` in single quotes, escaped like quote() (a single quote
// becomes \'): base::quoteRune.
std::string quoteRune(char32_t c);

// True when `text` can stand between back quotes unchanged: valid UTF-8 with no
// back quote, no control character other than tab and no byte-order mark.
bool canBackquote(std::string_view text);

// The words in square brackets, separated by blanks, each in back quotes when
// it can be, in double quotes (quote()) otherwise: [`foo` "a`b"].
std::string quoteWords(const std::vector<std::string>& words);

}  // namespace cli
