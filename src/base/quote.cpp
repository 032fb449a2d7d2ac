#include "base/quote.h"

#include <cstdio>

#include "base/terminal_text.h"
#include "base/utf8.h"

namespace base {
namespace {

// Printable after the usual rule (letters, marks, numbers, punctuation,
// symbols and the ASCII blank). Without character tables, non-ASCII code
// points count as printable except the controls, separators, format
// characters, private-use areas and noncharacters listed here.
bool isPrint(char32_t r) {
  if (r < 0x80) return r >= 0x20 && r < 0x7F;
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kNotPrintable[] = {
      {0x80, 0xA0},     {0xAD, 0xAD},     {0x61C, 0x61C},   {0x1680, 0x1680},   {0x180E, 0x180E},
      {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F}, {0x3000, 0x3000},   {0xE000, 0xF8FF},
      {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F}, {0xF0000, 0x10FFFF},
  };
  for (const Range& range : kNotPrintable) {
    if (r >= range.first && r <= range.last) return false;
  }
  return (r & 0xFFFE) != 0xFFFE;
}

std::string hex(const char* format, unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Appends the escaped form of the valid code point `r` inside quotes `q`.
void appendEscaped(std::string& out, char32_t r, char q) {
  if (r == static_cast<char32_t>(q) || r == '\\') {
    out += '\\';
    out += static_cast<char>(r);
    return;
  }
  if (isPrint(r)) {
    appendUtf8(out, r);
    return;
  }
  switch (r) {
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: break;
  }
  if (r < 0x20 || r == 0x7F) {
    out += hex("\\x%02x", r);
  } else if (r < 0x10000) {
    out += hex("\\u%04x", r);
  } else {
    out += hex("\\U%08x", r);
  }
}

}  // namespace

std::string quote(std::string_view text, Unprintable shown) {
  std::string out = "\"";
  while (!text.empty()) {
    const DecodedCodePoint d = decodeUtf8(text, 0);
    if (shown == Unprintable::kReplaced && (!d.valid || d.value >= 0x80)) {
      if (!d.valid || isTerminalControl(d.value)) {
        appendUtf8(out, kReplacementCharacter);
      } else {
        out.append(text.substr(0, d.length));
      }
    } else if (!d.valid) {
      out += hex("\\x%02x", static_cast<unsigned char>(text[0]));
    } else {
      appendEscaped(out, d.value, '"');
    }
    text.remove_prefix(d.length);
  }
  return out + "\"";
}

std::string quoteRune(char32_t c) {
  std::string out = "'";
  bool valid = c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
  appendEscaped(out, valid ? c : 0xFFFD, '\'');
  return out + "'";
}

}  // namespace base
