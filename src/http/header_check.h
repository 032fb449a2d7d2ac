// Checks of the words a request puts on the wire before anything is sent:
// libcurl passes header lines and the method through unchecked, so a line
// break in a value would smuggle extra headers or a second request.
#pragma once

#include <string_view>

#include "base/result.h"

namespace http {

// Whether text is a non-empty HTTP token (a method or a header name).
bool isToken(std::string_view text);

// A valid name, and a value without control characters other than tab. The
// error names the header but never shows the value, which may be a secret.
base::Status checkHeader(std::string_view name, std::string_view value);

}  // namespace http
