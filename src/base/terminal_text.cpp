/*
 * Copies text into a form safe for a terminal: printable ASCII passes straight through, anything
 * else is decoded as UTF-8, and controls or ill-formed bytes become U+FFFD.
 */
#include "base/terminal_text.h"

#include "base/utf8.h"

namespace base {

bool isTerminalControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
      ++pos;
      continue;
    }
    const DecodedCodePoint cp = decodeUtf8(text, pos);
    if (!cp.valid || isTerminalControl(cp.value)) {
      appendUtf8(out, kReplacementCharacter);
    } else {
      out.append(text.substr(pos, cp.length));
    }
    // An ill-formed byte has length 1, so each byte of a bad sequence gets its own U+FFFD.
    pos += cp.length;
  }
  return out;
}

}  // namespace base
