/*
 * Takes a raw request target apart and percent-decodes its pieces. splitRequestTarget cuts at the
 * first '?'. pathSegments and queryParameters split on '/', '&' and '=' before decoding, so an
 * encoded separator such as "%2F" stays inside its piece.
 */
#include "query.h"

namespace sandbox {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Always yields at least one part: "" gives [""], and "/a/" gives ["", "a", ""].
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

// Works byte by byte. "%41" becomes "A", while an incomplete or non-hex escape such as "%4" or
// "%zz" is copied literally. '+' is kept as '+' and not turned into a space.
std::string percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

RequestTarget splitRequestTarget(std::string_view target) {
  size_t q = target.find('?');
  if (q == std::string_view::npos) return {std::string(target), ""};
  return {std::string(target.substr(0, q)), std::string(target.substr(q + 1))};
}

std::vector<std::string> pathSegments(std::string_view rawPath) {
  std::vector<std::string> segments;
  for (auto part : split(rawPath, '/')) segments.push_back(percentDecode(part));
  return segments;
}

// Empty pieces such as those in "a&&b" are dropped. A name without '=' gets an empty value, and
// repeated names are all kept, in order.
std::vector<std::pair<std::string, std::string>> queryParameters(std::string_view rawQuery) {
  std::vector<std::pair<std::string, std::string>> params;
  if (rawQuery.empty()) return params;
  for (auto part : split(rawQuery, '&')) {
    if (part.empty()) continue;
    size_t eq = part.find('=');
    if (eq == std::string_view::npos) {
      params.emplace_back(percentDecode(part), "");
    } else {
      params.emplace_back(percentDecode(part.substr(0, eq)), percentDecode(part.substr(eq + 1)));
    }
  }
  return params;
}

}  // namespace sandbox
