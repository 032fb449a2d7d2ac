/*
 * Frames a line of text in asterisks. The border is sized by code points, not bytes, so that a
 * multi-byte character counts once.
 */
#include "cmd/notice.h"

#include <cstddef>

namespace cmd {
namespace {

// The length of the valid UTF-8 sequence starting at s[i], or 1 for a byte
// that does not start one.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  unsigned char c = s[i];
  std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // A lone continuation byte, an invalid lead byte or a sequence cut off by the end of the text
  // counts as one code point per byte.
  if (len <= 1 || i + len > s.size()) return 1;
  for (std::size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  unsigned char c1 = s[i + 1];
  bool overlong = (c < 0xC2) || (c == 0xE0 && c1 < 0xA0) || (c == 0xF0 && c1 < 0x90);
  bool outOfRange = (c == 0xED && c1 >= 0xA0) || (c == 0xF4 && c1 >= 0x90) || c > 0xF4;
  return overlong || outOfRange ? 1 : len;
}

std::size_t codePointCount(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += sequenceLength(s, i)) ++n;
  return n;
}

}  // namespace

std::string framedNotice(std::string_view text) {
  // The extra 2 is for the side asterisks. The text " é " has 3 code points but 4 bytes, so the
  // border is 5 asterisks.
  std::string border(codePointCount(text) + 2, '*');
  std::string out;
  out.reserve(3 * border.size() + 8);
  out.append(border).append("\n");
  out.append("*").append(text).append("*\n");
  out.append(border).append("\n\n");
  return out;
}

}  // namespace cmd
