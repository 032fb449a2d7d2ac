// Removing white space (blank, tab, line break, vertical tab, form feed,
// carriage return) from the ends of a text.
#pragma once

#include <string_view>

namespace cli {

std::string_view trimRight(std::string_view text);
std::string_view trimSpace(std::string_view text);

}  // namespace cli
