/*
 * Judges bytes one at a time: begin takes a lead byte's bits, the continuation bytes still due and
 * the range the next must fall in; next checks each continuation byte and refuses a finished
 * U+FFFE or U+FFFF.
 */
#include "xml/utf8_check.h"

#include "base/utf8.h"

namespace xml {

Utf8Check::Verdict Utf8Check::next(unsigned char byte) {
  if (pending_ == 0) return begin(byte);
  if (byte < low_ || byte > high_) {
    pending_ = 0;
    // A stray continuation byte is refused; any other byte could begin a character, so the
    // unfinished one is cut short.
    return (byte & 0xC0) == 0x80 ? Verdict::kRefused : Verdict::kCutShort;
  }
  value_ = (value_ << 6) | (byte & 0x3F);
  low_ = 0x80;
  high_ = 0xBF;
  if (--pending_ > 0) return Verdict::kAllowed;
  return value_ == 0xFFFE || value_ == 0xFFFF ? Verdict::kRefused : Verdict::kAllowed;
}

// The first byte of a character.
Utf8Check::Verdict Utf8Check::begin(unsigned char byte) {
  if (byte < 0x80) {
    const bool allowed = byte >= 0x20 || byte == '\t' || byte == '\n' || byte == '\r';
    return allowed ? Verdict::kAllowed : Verdict::kRefused;
  }
  const base::Utf8Lead lead = base::utf8Lead(byte);
  if (lead.length == 0) return Verdict::kRefused;
  pending_ = static_cast<int>(lead.length) - 1;
  value_ = lead.bits;
  low_ = lead.low;
  high_ = lead.high;
  return Verdict::kAllowed;
}

}  // namespace xml
