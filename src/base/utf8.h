// Strict UTF-8 decoding: no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedCodePoint {
  char32_t value;      // kReplacementCharacter when !valid
  std::size_t length;  // bytes consumed; 1 for an ill-formed byte
  bool valid;
};

// What the first byte of a multi-byte sequence says: how many bytes the
// sequence has (0 when the byte cannot start one), the code point's bits it
// carries, and the allowed range of the second byte, which excludes overlong
// forms, surrogates and values above U+10FFFF.
struct Utf8Lead {
  std::size_t length;
  char32_t bits;
  unsigned char low;
  unsigned char high;
};

Utf8Lead utf8Lead(unsigned char lead);

// Decodes the code point starting at byte `pos` (< text.size()).
DecodedCodePoint decodeUtf8(std::string_view text, std::size_t pos);

void appendUtf8(std::string& out, char32_t codePoint);

bool isAscii(std::string_view text);

// Whether every byte of `text` belongs to a well-formed UTF-8 sequence.
bool isWellFormedUtf8(std::string_view text);

// When `text` holds ill-formed bytes: writes it to `out` with each such byte replaced by
// U+FFFD and returns true. Returns false, leaving `out` alone, when it is well formed.
bool replaceIllFormed(std::string_view text, std::string& out);

}  // namespace base
