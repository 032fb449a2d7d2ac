// Reason phrases of HTTP status codes.
#pragma once

#include <string_view>

namespace http {

// The phrase for `code`, or "" for a code without one.
std::string_view reasonPhrase(int code);

}  // namespace http
