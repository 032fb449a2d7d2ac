#include "base/number.h"

#include <array>

namespace base {

std::optional<bool> parseBoolWord(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kTrue = {"1", "t", "T", "TRUE", "true", "True"};
  static constexpr std::array<std::string_view, 6> kFalse = {"0", "f", "F", "FALSE", "false", "False"};
  for (const std::string_view word : kTrue) {
    if (text == word) return true;
  }
  for (const std::string_view word : kFalse) {
    if (text == word) return false;
  }
  return std::nullopt;
}

ParsedInteger parseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return {0, IntegerProblem::kInvalidSyntax};

  // The magnitude saturates above 2^63, beyond any limit, so that a long run
  // of digits is "out of range" while a stray character is "invalid syntax".
  constexpr std::uint64_t kSaturated = (std::uint64_t{1} << 63) + 1;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return {0, IntegerProblem::kInvalidSyntax};
    magnitude = magnitude > kSaturated / 10 ? kSaturated : magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (negative) {
    // -min computed without overflowing when min is the smallest int64.
    const std::uint64_t limit = static_cast<std::uint64_t>(-(min + 1)) + 1;
    if (min > 0 || magnitude > limit) return {0, IntegerProblem::kOutOfRange};
    return {static_cast<std::int64_t>(0 - magnitude), std::nullopt};
  }
  if (max < 0 || magnitude > static_cast<std::uint64_t>(max)) return {0, IntegerProblem::kOutOfRange};
  return {static_cast<std::int64_t>(magnitude), std::nullopt};
}

}  // namespace base
