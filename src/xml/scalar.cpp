#include "xml/scalar.h"

#include <array>
#include <string>

namespace xml {
namespace {

// XML white space; no other control character can occur in a document.
constexpr std::string_view kSpace = " \t\r\n";

std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

base::Error failure(std::string_view kind, std::string_view text, std::string_view reason) {
  std::string message = "parsing ";
  message.append(kind).append(" \"").append(text).append("\": ").append(reason);
  return base::Error{std::move(message)};
}

}  // namespace

base::Result<std::int64_t> parseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
  if (text.empty()) return std::int64_t{0};
  const std::string_view trimmed = trim(text);
  std::string_view digits = trimmed;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty()) return failure("integer", trimmed, "invalid syntax");

  // The magnitude saturates above 2^63, beyond any limit, so that a long run
  // of digits is "out of range" while a stray character is "invalid syntax".
  constexpr std::uint64_t kSaturated = (std::uint64_t{1} << 63) + 1;
  std::uint64_t magnitude = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return failure("integer", trimmed, "invalid syntax");
    magnitude = magnitude > kSaturated / 10 ? kSaturated
                                            : magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (negative) {
    // -min computed without overflowing when min is the smallest int64.
    const std::uint64_t limit = static_cast<std::uint64_t>(-(min + 1)) + 1;
    if (min > 0 || magnitude > limit) return failure("integer", trimmed, "value out of range");
    return static_cast<std::int64_t>(0 - magnitude);
  }
  if (max < 0 || magnitude > static_cast<std::uint64_t>(max)) {
    return failure("integer", trimmed, "value out of range");
  }
  return static_cast<std::int64_t>(magnitude);
}

base::Result<bool> parseBoolean(std::string_view text) {
  if (text.empty()) return false;
  static constexpr std::array<std::string_view, 6> kTrue = {"1", "t", "T", "TRUE", "true", "True"};
  static constexpr std::array<std::string_view, 6> kFalse = {"0", "f", "F", "FALSE", "false", "False"};
  const std::string_view trimmed = trim(text);
  for (const std::string_view word : kTrue) {
    if (trimmed == word) return true;
  }
  for (const std::string_view word : kFalse) {
    if (trimmed == word) return false;
  }
  return failure("boolean", trimmed, "invalid syntax");
}

}  // namespace xml
