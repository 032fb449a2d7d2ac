#include "table/header_format.h"

#include <algorithm>

#include "text/case_mapping.h"

namespace table {

namespace {

bool isDigitOrSpace(char c) { return (c >= '0' && c <= '9') || c == ' '; }

}  // namespace

// Working on bytes gives the same result as working on code points: the bytes next to a "."
// that belong to a multi-byte character are neither digits nor spaces, and neither is the
// character they belong to.
std::string formatHeaderLine(std::string_view line) {
  std::string s(line);
  std::replace(s.begin(), s.end(), '_', ' ');
  // Left to right, so a "." sees a space that an earlier "." has just become.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '.') continue;
    const bool wordBefore = i > 0 && !isDigitOrSpace(s[i - 1]);
    const bool wordAfter = i + 1 < s.size() && !isDigitOrSpace(s[i + 1]);
    if (wordBefore || wordAfter) s[i] = ' ';
  }
  const std::string_view trimmed = text::trimWhiteSpace(s);
  if (trimmed.empty()) return line.empty() ? std::string() : std::string(" ");
  return text::toUpper(trimmed);
}

}  // namespace table
