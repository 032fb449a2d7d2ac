// Integers and booleans read from the text of an element or attribute.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/result.h"

namespace xml {

// Empty text is 0. Otherwise surrounding white space is ignored and the rest
// must be an optional '+' or '-' followed by decimal digits, between `min`
// and `max`. Failures quote the trimmed text.
base::Result<std::int64_t> parseInteger(std::string_view text, std::int64_t min, std::int64_t max);

// Empty text is false. Otherwise, surrounding white space ignored, one of
// 1 t T TRUE true True (true) or 0 f F FALSE false False (false).
base::Result<bool> parseBoolean(std::string_view text);

}  // namespace xml
