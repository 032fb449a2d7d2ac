/*
 * Trims by finding the first or last character not in the set; an empty text, or one made only of
 * such characters, gives an empty view.
 */
#include "base/trim.h"

namespace base {

std::string_view trimLeft(std::string_view text, std::string_view space) {
  const std::size_t start = text.find_first_not_of(space);
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view trimRight(std::string_view text, std::string_view space) {
  const std::size_t end = text.find_last_not_of(space);
  // end + 1 turns the index of the last kept character into a length.
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view trimSpace(std::string_view text, std::string_view space) {
  return trimLeft(trimRight(text, space), space);
}

}  // namespace base
