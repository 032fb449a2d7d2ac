// Case folding of ASCII words (schemes, host names, header names, member
// names, command names), which are compared without regard to case. Only
// the letters A to Z are folded; every other byte stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace base {

char asciiLower(char c);
std::string asciiLower(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace base
