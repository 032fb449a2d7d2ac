/*
 * Builds quoted forms of texts for messages. quote and quoteRune hand the work to base, and
 * quoteWords picks back quotes or double quotes for each word by asking canBackquote.
 */
#include "cli/quote.h"

#include "base/quote.h"
#include "base/utf8.h"

namespace cli {

std::string quote(std::string_view text) { return base::quote(text, base::Unprintable::kEscaped); }

std::string quoteRune(char32_t c) { return base::quoteRune(c); }

bool canBackquote(std::string_view text) {
  while (!text.empty()) {
    const base::DecodedCodePoint d = base::decodeUtf8(text, 0);
    text.remove_prefix(d.length);
    // The code point is taken off before the checks, and any rejected code point ends the scan at
    // once. The empty text never enters the loop and passes, so an empty word is shown as ``.
    if (!d.valid || d.value == 0xFEFF) return false;
    if ((d.value < 0x20 && d.value != '\t') || d.value == '`' || d.value == 0x7F) return false;
  }
  return true;
}

std::string quoteWords(const std::vector<std::string>& words) {
  std::string out = "[";
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ' ';
    // A word holding a back quote, a control character other than tab, invalid UTF-8 or a
    // byte-order mark goes through quote(); for example a`b becomes "a`b".
    out += canBackquote(words[i]) ? "`" + words[i] + "`" : quote(words[i]);
  }
  return out + "]";
}

}  // namespace cli
