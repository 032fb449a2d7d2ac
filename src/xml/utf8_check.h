// Checks text byte by byte, as it arrives, for the characters that XML allows:
// well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF), no C0 control characters but tab, line feed and carriage return,
// and neither U+FFFE nor U+FFFF.
#pragma once

#include <cstdint>

namespace xml {

class Utf8Check {
 public:
  enum class Verdict {
    kAllowed,   // the byte ends an allowed character or is a part of one so far
    kRefused,   // the byte cannot be part of an allowed character here
    kCutShort,  // the byte would begin a new character, but the last one is unfinished
  };

  // The verdict on the next byte. After kRefused or kCutShort the check
  // starts afresh.
  Verdict next(unsigned char byte);

 private:
  Verdict begin(unsigned char byte);

  int pending_ = 0;        // continuation bytes still to come
  unsigned char low_ = 0;  // the range of the next continuation byte
  unsigned char high_ = 0;
  std::uint32_t value_ = 0;  // the code point so far
};

}  // namespace xml
