/*
 * Trims the white space listed in kSpace from the end, or from both ends, of a view without
 * copying.
 */
#include "cli/trim.h"

namespace cli {
namespace {

constexpr std::string_view kSpace = " \t\n\v\f\r";

}  // namespace

std::string_view trimRight(std::string_view text) {
  size_t end = text.find_last_not_of(kSpace);
  // A text of only white space gives an empty view.
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view trimSpace(std::string_view text) {
  text = trimRight(text);
  size_t start = text.find_first_not_of(kSpace);
  // Trimming the right first lets the left search stop at the first kept character.
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

}  // namespace cli
