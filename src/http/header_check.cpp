/*
 * Validates request words before they reach libcurl. Names may use only letters, digits and the
 * listed symbols, and values may not contain control bytes other than tab.
 */
#include "http/header_check.h"

#include <cstring>
#include <string>

#include "url/escape.h"

namespace http {

bool isToken(std::string_view text) {
  if (text.empty()) return false;
  for (unsigned char c : text) {
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // c == 0 is refused explicitly because strchr also finds the string's terminating NUL, so a
    // zero byte would otherwise pass.
    if (!alnum && (c == 0 || std::strchr("!#$%&'*+-.^_`|~", c) == nullptr)) return false;
  }
  return true;
}

base::Status checkHeader(std::string_view name, std::string_view value) {
  if (!isToken(name)) return base::Error{"invalid header field name " + url::quote(name)};
  for (unsigned char c : value) {
    // Bytes from 0x80 up pass, which keeps UTF-8 values such as "café".
    if ((c < 0x20 && c != '\t') || c == 0x7f) {
      return base::Error{"invalid value for header " + url::quote(name)};
    }
  }
  return std::nullopt;
}

}  // namespace http
