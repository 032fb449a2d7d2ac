// Strict JSON reading into a Value that keeps object members in document
// order, duplicates included.
#pragma once

#include <string_view>

#include "base/result.h"
#include "json/value.h"

namespace json {

// Deepest nesting of arrays and objects that parse accepts.
inline constexpr std::size_t kMaxDepth = 1000;

// Exactly one JSON value with optional white space around it. Refused: empty
// input, trailing text, a NUL byte anywhere, a byte order mark, invalid
// UTF-8, nesting deeper than kMaxDepth.
base::Result<Value> parse(std::string_view text);

}  // namespace json
