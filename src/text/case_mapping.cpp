/*
 * Upper-cases and trims UTF-8 text one code point at a time. ASCII bytes are handled inline, and
 * other code points are decoded with base::decodeUtf8. For upper-casing, those code points go
 * through the ICU table that icuApi() returns when it is loaded.
 */
#include "text/case_mapping.h"

#include "base/utf8.h"
#include "text/icu_api.h"

namespace text {

std::string toUpper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    // 'a' to 'z' shift by 'A' - 'a' without ICU, so 'q' (0x71) becomes 0x51 'Q'; any other ASCII
    // byte is copied as it is.
    if (byte < 0x80) {
      out += (byte >= 'a' && byte <= 'z') ? static_cast<char>(byte - 'a' + 'A') : static_cast<char>(byte);
      ++pos;
      continue;
    }
    const base::DecodedCodePoint cp = base::decodeUtf8(text, pos);
    const IcuApi* icu = icuApi();
    if (cp.valid && icu != nullptr) {
      // u_toupper is ICU's simple one-to-one mapping, so a code point with no single-code-point
      // upper case, such as ß, maps to itself.
      base::appendUtf8(out, static_cast<char32_t>(icu->toupper(static_cast<UChar32>(cp.value))));
    } else {
      out += text[pos];
    }
    pos += cp.length;
  }
  return out;
}

namespace {

// The code points with the Unicode White_Space property (a stable set).
bool isWhiteSpace(char32_t c) {
  // Below 0x80 the set is space and TAB, LF, VT, FF, CR (0x09 to 0x0D).
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string_view trimWhiteSpace(std::string_view text) {
  const auto isSpaceAt = [&](std::size_t pos, std::size_t& length) {
    const base::DecodedCodePoint cp = base::decodeUtf8(text, pos);
    length = cp.length;
    return cp.valid && isWhiteSpace(cp.value);
  };
  std::size_t length = 0;
  while (!text.empty() && isSpaceAt(0, length)) text.remove_prefix(length);
  // Walk back to the start of the last code point: at most three continuation bytes.
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    // A UTF-8 code point is at most four bytes, so the walk back stops after three continuation
    // bytes (10xxxxxx). For a text ending in U+3000's three bytes, start moves back two bytes to
    // the lead byte.
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    // Whatever decodes at start must end exactly at the text's end. In " " followed by a stray
    // continuation byte, the walk reaches the space, whose length 1 stops short, so nothing is
    // removed.
    if (!isSpaceAt(start, length) || start + length != text.size()) break;
    text.remove_suffix(length);
  }
  return text;
}

}  // namespace text
