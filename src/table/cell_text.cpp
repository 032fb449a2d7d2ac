/*
 * Rewrites a cell's text so a terminal can print it without its layout being disturbed. unitAt
 * splits the text into units, a byte, a decoded code point or a colour sequence, and gives each
 * one a fate. printableCellText first scans for the first unit that is not kept. When there is
 * none it returns the input untouched; otherwise it copies the clean prefix into `out` and
 * rewrites the rest unit by unit.
 */
#include "table/cell_text.h"

#include "base/terminal_text.h"
#include "base/utf8.h"
#include "text/colour_sequence.h"

namespace table {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

enum class Fate { kKeep, kDrop, kSpace, kReplace };

// One character (or colour sequence) of a cell's text and what becomes of it.
struct Unit {
  std::size_t length;
  Fate fate;
};

Unit asciiControlAt(std::string_view text, std::size_t pos) {
  const char c = text[pos];
  if (c == '\t') return {1, Fate::kSpace};
  // Only a carriage return right before a line break is dropped; a lone one falls through and is
  // replaced.
  if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') return {1, Fate::kDrop};
  if (c == '\x1b') {
    const std::size_t length = text::colourSequenceLength(text, pos);
    // A sequence of any other kind takes one byte and becomes U+FFFD, so the bytes after it are
    // read as plain text.
    if (length > 0 && text[pos + length - 1] == 'm') return {length, Fate::kKeep};
  }
  return {1, Fate::kReplace};
}

Unit unitAt(std::string_view text, std::size_t pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if ((byte >= 0x20 && byte < 0x7F) || byte == '\n') return {1, Fate::kKeep};
  if (byte < 0x80) return asciiControlAt(text, pos);
  const base::DecodedCodePoint cp = base::decodeUtf8(text, pos);
  return {cp.length, !cp.valid || base::isTerminalControl(cp.value) ? Fate::kReplace : Fate::kKeep};
}

bool isPlainAscii(char c) { return (c >= 0x20 && c < 0x7F) || c == '\n'; }

}  // namespace

std::string_view printableCellText(std::string_view text, std::string& out) {
  // Most texts are printable ASCII throughout: one pass over them, nothing copied.
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (isPlainAscii(text[pos])) {
      ++pos;
      continue;
    }
    const Unit unit = unitAt(text, pos);
    // Stops at the first unit that changes; everything before pos is copied unchanged below.
    if (unit.fate != Fate::kKeep) break;
    pos += unit.length;
  }
  if (pos == text.size()) return text;

  out.assign(text.substr(0, pos));
  while (pos < text.size()) {
    const Unit unit = unitAt(text, pos);
    switch (unit.fate) {
      case Fate::kKeep: out.append(text.substr(pos, unit.length)); break;
      case Fate::kDrop: break;
      case Fate::kSpace: out += ' '; break;
      case Fate::kReplace: out.append(kReplacement); break;
    }
    pos += unit.length;
  }
  // The view points into `out`, so it is valid only while `out` stays unchanged.
  return out;
}

}  // namespace table
