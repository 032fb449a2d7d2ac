/*
 * Turns Value trees into JSON text. appendQuoted escapes one string, using utf8Length to tell
 * valid UTF-8 from stray bytes. write recurses over the tree for both forms, the indent pointer
 * choosing between them. quote, writeCompact and writeIndented are thin wrappers.
 */
#include "json/writer.h"

#include <cstdio>

namespace json {

namespace {

// Length of the valid UTF-8 sequence at i (shortest form, no surrogates,
// at most U+10FFFF), 0 when the byte at i does not start one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  // cont checks that byte k exists and lies in [lo, hi]; the narrowed ranges for the first
  // continuation byte reject overlong forms, surrogates and code points above U+10FFFF.
  auto cont = [&](std::size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    if (k >= s.size()) return false;
    auto b = static_cast<unsigned char>(s[k]);
    return b >= lo && b <= hi;
  };
  auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  // C0 and C1 could only start overlong two-byte forms.
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return cont(i + 1, lo, hi) && cont(i + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return cont(i + 1, lo, hi) && cont(i + 2) && cont(i + 3) ? 4 : 0;
  }
  // Stray continuation bytes 0x80 to 0xBF and lead bytes from 0xF5 up end here.
  return 0;
}

// A byte written as it is: printable ASCII but the quote, the backslash and
// the three characters escaped for HTML.
bool isPlain(char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&'; }

}  // namespace

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    // A run of plain bytes goes in one append.
    std::size_t plainEnd = i;
    while (plainEnd < text.size() && isPlain(text[plainEnd])) ++plainEnd;
    out.append(text.substr(i, plainEnd - i));
    i = plainEnd;
    if (i == text.size()) break;
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = utf8Length(text, i);
    // Only the first byte is replaced and the scan restarts at the next one: "\xE2\x82" gives two
    // escapes, since E2 lacks its third byte and 82 starts nothing.
    if (n == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    // U+2028 and U+2029 are encoded E2 80 A8 and E2 80 A9; they are valid in JSON strings but end
    // a line in JavaScript source.
    if (n == 3 && text.substr(i, 2) == "\xE2\x80" && (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
    } else if (n > 1) {
      out.append(text.substr(i, n));
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      // Only DEL (0x7F) reaches here; every other ASCII byte that is not plain has a branch above.
      out += static_cast<char>(c);
    }
    i += n;
  }
  out += '"';
}

namespace {

// Writes value; indent is nullptr for the compact form, else the tab
// string of the current level.
void write(std::string& out, const Value& value, std::string* indent) {
  // Indentation deepens only for a non-empty container, so empty ones print as {} or [] on one
  // line, and close undoes exactly what open did.
  auto open = [&](char bracket, bool empty) {
    out += bracket;
    if (indent && !empty) *indent += '\t';
  };
  auto separate = [&](bool first) {
    if (!first) out += ',';
    // Indented, [1,2] is written as "[", "\n\t1", ",\n\t2" and then "\n]".
    if (indent) out += '\n' + *indent;
  };
  auto close = [&](char bracket, bool empty) {
    if (indent && !empty) {
      indent->pop_back();
      out += '\n' + *indent;
    }
    out += bracket;
  };
  switch (value.type) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Boolean: out += value.boolean ? "true" : "false"; break;
    case Value::Type::Number: out += value.text; break;
    case Value::Type::String: appendQuoted(out, value.text); break;
    case Value::Type::Array:
      open('[', value.items.empty());
      for (std::size_t k = 0; k < value.items.size(); ++k) {
        separate(k == 0);
        write(out, value.items[k], indent);
      }
      close(']', value.items.empty());
      break;
    case Value::Type::Object:
      open('{', value.members.empty());
      for (std::size_t k = 0; k < value.members.size(); ++k) {
        separate(k == 0);
        appendQuoted(out, value.members[k].name);
        out += indent ? ": " : ":";
        write(out, value.members[k].value, indent);
      }
      close('}', value.members.empty());
      break;
  }
}

}  // namespace

std::string quote(std::string_view text) {
  std::string out;
  appendQuoted(out, text);
  return out;
}

std::string writeCompact(const Value& value) {
  std::string out;
  write(out, value, nullptr);
  return out;
}

std::string writeIndented(const Value& value) {
  std::string out, indent;
  write(out, value, &indent);
  return out;
}

}  // namespace json
