/*
 * Escapes text into well-formed XML and writes indented elements. XmlWriter appends to one buffer
 * and keeps a stack of open element names. The stack sets the indentation, two spaces per level,
 * and lets close and finish write end tags innermost first. leaf writes a whole element on one
 * line and leaves the stack alone.
 */
#include "xml_writer.h"

namespace sandbox {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the valid UTF-8 sequence at s[i] (1 to 4), or 0 when invalid.
size_t utf8Length(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  // Lead bytes from 0x80 to 0xC1, and any above 0xF4, give 0. For example, 0xC3 starts a two-byte
  // sequence and 0xE2 a three-byte one.
  size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (n == 0 || c > 0xF4 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  unsigned char c1 = byte(i + 1);
  if (c == 0xE0 && c1 < 0xA0) return 0;                                                   // overlong
  if (c == 0xED && c1 >= 0xA0) return 0;                                                  // surrogate
  if (c == 0xF0 && c1 < 0x90) return 0;                                                   // overlong
  if (c == 0xF4 && c1 >= 0x90) return 0;                                                  // above U+10FFFF
  if (c == 0xEF && c1 == 0xBF && (byte(i + 2) == 0xBE || byte(i + 2) == 0xBF)) return 0;  // U+FFFE/F
  return n;
}

std::string escape(std::string_view text, bool attribute) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char c = text[i];
    switch (c) {
      case '&':
        out += "&amp;";
        ++i;
        continue;
      case '<':
        out += "&lt;";
        ++i;
        continue;
      case '>':
        out += "&gt;";
        ++i;
        continue;
      case '\r':
        out += "&#13;";
        ++i;
        continue;
      case '"':
        out += attribute ? "&quot;" : "\"";
        ++i;
        continue;
      case '\t':
        out += attribute ? "&#9;" : "\t";
        ++i;
        continue;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        ++i;
        continue;
      default: break;
    }
    size_t n = utf8Length(text, i);
    // Tab, line feed and carriage return were handled above, so any other byte below 0x20 is
    // replaced. An invalid sequence is consumed one byte at a time, each byte becoming U+FFFD, and
    // decoding resumes at the next byte.
    if (n == 0 || static_cast<unsigned char>(c) < 0x20) {
      out += kReplacement;
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

std::string xmlEscape(std::string_view text) { return escape(text, false); }
std::string xmlEscapeAttribute(std::string_view text) { return escape(text, true); }

void XmlWriter::raw(std::string_view text) { out_ += text; }

void XmlWriter::indent() { out_.append(open_.size() * 2, ' '); }

void XmlWriter::startTag(std::string_view name, const Attributes& attributes) {
  out_ += '<';
  out_ += name;
  for (const auto& [key, value] : attributes) {
    out_ += ' ' + key + "=\"" + xmlEscapeAttribute(value) + '"';
  }
  out_ += '>';
}

void XmlWriter::open(std::string_view name, const Attributes& attributes) {
  indent();
  startTag(name, attributes);
  out_ += '\n';
  // Pushed after the start tag is written, so the tag sits at the parent's depth and the children
  // one level deeper.
  open_.emplace_back(name);
}

void XmlWriter::close() {
  // A call with nothing open writes nothing.
  if (open_.empty()) return;
  std::string name = std::move(open_.back());
  // Popped before indenting, so the end tag lines up with its start tag.
  open_.pop_back();
  indent();
  out_ += "</" + name + ">\n";
}

void XmlWriter::leaf(std::string_view name, std::string_view text, const Attributes& attributes) {
  indent();
  startTag(name, attributes);
  out_ += xmlEscape(text);
  out_ += "</";
  out_ += name;
  out_ += ">\n";
}

std::string XmlWriter::finish() {
  while (!open_.empty()) close();
  return std::move(out_);
}

}  // namespace sandbox
