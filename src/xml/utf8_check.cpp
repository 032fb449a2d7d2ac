#include "xml/utf8_check.h"

namespace xml {

Utf8Check::Verdict Utf8Check::next(unsigned char byte) {
  if (pending_ == 0) return begin(byte);
  if (byte < low_ || byte > high_) {
    pending_ = 0;
    return (byte & 0xC0) == 0x80 ? Verdict::kRefused : Verdict::kCutShort;
  }
  value_ = (value_ << 6) | (byte & 0x3F);
  low_ = 0x80;
  high_ = 0xBF;
  if (--pending_ > 0) return Verdict::kAllowed;
  return value_ == 0xFFFE || value_ == 0xFFFF ? Verdict::kRefused : Verdict::kAllowed;
}

// The first byte of a character. The range of the second byte excludes
// overlong forms, surrogates and values above U+10FFFF.
Utf8Check::Verdict Utf8Check::begin(unsigned char byte) {
  if (byte < 0x80) {
    const bool allowed = byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r';
    return allowed ? Verdict::kAllowed : Verdict::kRefused;
  }
  low_ = 0x80;
  high_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    pending_ = 1;
    value_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    pending_ = 2;
    value_ = byte & 0x0F;
    if (byte == 0xE0) low_ = 0xA0;
    if (byte == 0xED) high_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    pending_ = 3;
    value_ = byte & 0x07;
    if (byte == 0xF0) low_ = 0x90;
    if (byte == 0xF4) high_ = 0x8F;
  } else {
    return Verdict::kRefused;
  }
  return Verdict::kAllowed;
}

}  // namespace xml
