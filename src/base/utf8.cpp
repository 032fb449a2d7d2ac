/*
 * Decodes UTF-8 strictly: the lead byte fixes the length and the allowed range of the second byte,
 * and later bytes need only be continuation bytes. Validation, replacement and the scan for a
 * well-formed start all build on decodeUtf8, one code point at a time.
 */
#include "base/utf8.h"

namespace base {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Consumes one byte only, so decoding resumes at the very next byte; "e\xE6\x9D" thus gives e and
// two replacements.
DecodedCodePoint illFormed() { return {kReplacementCharacter, 1, false}; }

// The length of the longest well-formed start of `text`.
std::size_t wellFormedLength(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const DecodedCodePoint cp = decodeUtf8(text, pos);
    if (!cp.valid) break;
    pos += cp.length;
  }
  return pos;
}

}  // namespace

Utf8Lead utf8Lead(unsigned char lead) {
  // The default length 0 marks the bytes that cannot lead a multi-byte sequence: continuation
  // bytes 0x80..0xBF, 0xC0 and 0xC1 (which could only start overlong forms), and 0xF5..0xFF.
  Utf8Lead first{0, 0, 0x80, 0xBF};
  if (lead >= 0xC2 && lead <= 0xDF) {
    first.length = 2;
    first.bits = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    first.length = 3;
    first.bits = lead & 0x0F;
    // After E0, a second byte below A0 would encode a value under U+0800, which is overlong; after
    // ED, one above 9F would reach the surrogates, so ED A0 80 is rejected.
    if (lead == 0xE0) first.low = 0xA0;
    if (lead == 0xED) first.high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    first.length = 4;
    first.bits = lead & 0x07;
    // After F0, 90 or more avoids overlong forms; after F4, at most 8F keeps the value at or below
    // U+10FFFF, since F4 90 80 80 would be U+110000.
    if (lead == 0xF0) first.low = 0x90;
    if (lead == 0xF4) first.high = 0x8F;
  }
  return first;
}

DecodedCodePoint decodeUtf8(std::string_view text, std::size_t pos) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byteAt(pos);
  if (lead < 0x80) return {lead, 1, true};

  const Utf8Lead first = utf8Lead(lead);
  const std::size_t length = first.length;
  if (length == 0) return illFormed();
  char32_t value = first.bits;
  // Checked before any later byte is read, so a sequence cut short by the end of the text is
  // rejected without reading past it.
  if (text.size() - pos < length) return illFormed();
  const unsigned char second = byteAt(pos + 1);
  if (second < first.low || second > first.high) return illFormed();
  value = (value << 6) | (second & 0x3F);
  for (std::size_t i = 2; i < length; ++i) {
    const unsigned char next = byteAt(pos + i);
    if (!isContinuation(next)) return illFormed();
    value = (value << 6) | (next & 0x3F);
  }
  return {value, length, true};
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool isWellFormedUtf8(std::string_view text) { return wellFormedLength(text) == text.size(); }

bool replaceIllFormed(std::string_view text, std::string& out) {
  // The well-formed start is copied in one piece; from there on, each code point is either copied
  // or replaced.
  std::size_t pos = wellFormedLength(text);
  if (pos == text.size()) return false;
  out.assign(text.substr(0, pos));
  while (pos < text.size()) {
    const DecodedCodePoint cp = decodeUtf8(text, pos);
    if (cp.valid) {
      out.append(text.substr(pos, cp.length));
    } else {
      appendUtf8(out, kReplacementCharacter);
    }
    pos += cp.length;
  }
  return true;
}

}  // namespace base
