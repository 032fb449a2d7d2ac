// Booleans and integers written as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace base {

// 1 t T TRUE true True give true; 0 f F FALSE false False give false;
// anything else nothing.
std::optional<bool> parseBoolWord(std::string_view text);

enum class IntegerProblem { kInvalidSyntax, kOutOfRange };

struct ParsedInteger {
  std::int64_t value = 0;
  std::optional<IntegerProblem> problem;
};

// An optional '+' or '-' followed by one or more decimal digits (leading
// zeros allowed), whose value lies between `min` and `max`. Any other byte is
// invalid syntax; a long run of digits is out of range, however many there
// are.
ParsedInteger parseInteger(std::string_view text, std::int64_t min, std::int64_t max);

}  // namespace base
