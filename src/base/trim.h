// Removing white space from the ends of a text. By default white space is
// the ASCII set: blank, tab, line break, vertical tab, form feed, carriage
// return; a caller whose format knows fewer passes its own set.
#pragma once

#include <string_view>

namespace base {

inline constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";

std::string_view trimLeft(std::string_view text, std::string_view space = kAsciiSpace);
std::string_view trimRight(std::string_view text, std::string_view space = kAsciiSpace);
std::string_view trimSpace(std::string_view text, std::string_view space = kAsciiSpace);

}  // namespace base
