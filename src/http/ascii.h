// Case folding of protocol words (schemes, host names, header names), which
// are ASCII and compared without regard to case.
#pragma once

#include <string>
#include <string_view>

namespace http {

std::string asciiLower(std::string_view text);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace http
