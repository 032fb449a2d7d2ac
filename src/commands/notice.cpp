#include "commands/notice.h"

#include <cstddef>

#include "base/utf8.h"

namespace commands {
namespace {

// Code points of valid UTF-8, and one for each byte that starts none.
std::size_t codePointCount(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += base::decodeUtf8(s, i).length) ++n;
  return n;
}

}  // namespace

std::string framedNotice(std::string_view text) {
  std::string border(codePointCount(text) + 2, '*');
  std::string out;
  out.reserve(3 * border.size() + 8);
  out.append(border).append("\n");
  out.append("*").append(text).append("*\n");
  out.append(border).append("\n\n");
  return out;
}

}  // namespace commands
