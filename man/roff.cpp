#include "man/roff.h"

#include <cstdint>
#include <cstdio>

namespace man {
namespace {

// The length of the UTF-8 sequence that starts with `lead`, 0 when `lead`
// cannot start one.
int sequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the sequence of length n at text[i]; 0 when it is cut short or a
// continuation byte is missing.
std::uint32_t decode(std::string_view text, std::size_t i, int n) {
  if (n == 0 || i + n > text.size()) return 0;
  std::uint32_t cp = static_cast<unsigned char>(text[i]) & (0x7F >> n);
  for (int k = 1; k < n; ++k) {
    auto byte = static_cast<unsigned char>(text[i + k]);
    if ((byte & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte & 0x3F);
  }
  return cp;
}

std::string glyph(std::uint32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\[u%04X]", static_cast<unsigned>(cp));
  return buffer;
}

}  // namespace

std::string escapeText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c == '\\') {
        out += "\\e";
      } else if (c == '-') {
        out += "\\-";
      } else {
        out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    // A broken sequence shows as U+FFFD, one per byte.
    int n = sequenceLength(c);
    std::uint32_t cp = decode(text, i, n);
    out += glyph(cp == 0 ? 0xFFFD : cp);
    i += cp == 0 ? 1 : static_cast<std::size_t>(n);
  }
  return out;
}

std::string escapeLine(std::string_view text) {
  bool guard = !text.empty() && (text.front() == '.' || text.front() == '\'');
  return (guard ? "\\&" : "") + escapeText(text);
}

std::string bold(std::string_view text) { return "\\fB" + escapeText(text) + "\\fR"; }

std::string italic(std::string_view text) { return "\\fI" + escapeText(text) + "\\fR"; }

}  // namespace man
