// The text shown in place of a secret (a password, a token, the
// "Authorization" value) wherever one would be printed.
#pragma once

#include <string_view>

namespace http {

inline constexpr std::string_view kMask = "********";

}  // namespace http
