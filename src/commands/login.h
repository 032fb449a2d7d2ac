// px login: opens a session with the server.
#pragma once

#include <string>
#include <string_view>

namespace commands {

inline constexpr const char* kDefaultServerUrl = "http://localhost:9090/Halvorin";

// `text` (a URL as typed, possibly unparsable) with the password of its user
// information, if any, replaced by the mask.
std::string maskTypedUrl(std::string_view text);

}  // namespace commands
