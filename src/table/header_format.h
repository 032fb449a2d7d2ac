// How a header line is shown: "_" and word-separating "." become spaces, trimmed, upper case.
#pragma once

#include <string>
#include <string_view>

namespace table {

// "OS type & Version" -> "OS TYPE & VERSION", "max_size.limit" -> "MAX SIZE LIMIT",
// "Rate 1.5" -> "RATE 1.5". A line that trims to nothing (but was not empty) becomes " ".
std::string formatHeaderLine(std::string_view line);

}  // namespace table
