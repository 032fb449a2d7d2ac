/*
 * Maps bytes to and from percent escapes per URL part. allowed says whether a part may carry a
 * byte as written; escape keeps those bytes and writes every other one through appendPercent;
 * unescape decodes every well-formed escape whatever the part; validEncoded accepts a text made
 * only of allowed bytes and well-formed escapes. unescape and validEncoded share wellFormedEscape,
 * so they agree on what an escape is.
 */
#include "url/escape.h"

#include "base/quote.h"

namespace url {

namespace {

bool isAlnum(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool isHex(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // The only caller runs after wellFormedEscape, so anything reaching here is 'A' to 'F'.
  return c - 'A' + 10;
}

bool wellFormedEscape(std::string_view text, std::size_t i) {
  // Both digits must lie inside the text: for "ab%4", i is 2 and 4 < 4 fails.
  return i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]);
}

}  // namespace

bool allowed(unsigned char c, Part part) {
  if (isAlnum(c)) return true;
  switch (c) {
    case '-':
    case '.':
    case '_':
    case '~':  // unreserved
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':  // sub-delims
    case '*':
    case ',':
    case ';':
    case '=': return true;
    case '&':
    case '+': return part != Part::QueryValue;
    case ':': return part != Part::Userinfo;
    case '@': return part == Part::Path || part == Part::Segment || part == Part::Fragment || part == Part::QueryValue;
    case '/': return part == Part::Path || part == Part::Fragment || part == Part::QueryValue;
    case '?': return part == Part::Fragment;
    default: return false;
  }
}

void appendPercent(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

std::string escape(std::string_view text, Part part) {
  std::string out;
  out.reserve(text.size());
  // Reading bytes as unsigned char keeps 0x80 and above non-negative for the shifts in
  // appendPercent.
  for (unsigned char c : text) {
    if (allowed(c, part)) {
      out += static_cast<char>(c);
    } else {
      appendPercent(out, c);
    }
  }
  return out;
}

base::Result<std::string> unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (!wellFormedEscape(text, i)) {
      // substr stops at the end of the text, so a trailing "%" reports just "%".
      return base::Error{"invalid URL escape " + quote(text.substr(i, 3))};
    }
    out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
    // Together with the loop's increment this steps past both hex digits.
    i += 2;
  }
  return out;
}

bool validEncoded(std::string_view text, Part part) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      if (!wellFormedEscape(text, i)) return false;
      i += 2;
    } else if (!allowed(text[i], part)) {
      return false;
    }
  }
  return true;
}

std::string quote(std::string_view text) { return base::quote(text); }

}  // namespace url
