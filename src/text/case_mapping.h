// Case mapping and white space of UTF-8 text, code point by code point.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Simple (one-to-one) upper-case mapping of each code point; ill-formed bytes are kept.
std::string toUpper(std::string_view text);

// `text` without leading and trailing code points of the Unicode White_Space property.
std::string_view trimWhiteSpace(std::string_view text);

}  // namespace text
