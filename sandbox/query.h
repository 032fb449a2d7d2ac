// Taking a raw request target apart: path segments and query parameters,
// percent-decoded.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

// Replaces every "%" followed by two hexadecimal digits with that byte; any
// other "%" is kept. "+" stays "+".
std::string percentDecode(std::string_view text);

struct RequestTarget {
  std::string path;   // as sent, still escaped
  std::string query;  // after the first "?", raw; empty without one
};
RequestTarget splitRequestTarget(std::string_view target);

// The path split at every "/", each piece decoded; empty pieces are kept.
std::vector<std::string> pathSegments(std::string_view rawPath);

// "a=1&b=&c" -> (a,1) (b,"") (c,""): split at the first "=" of each part,
// both sides decoded, in order, repeats kept.
std::vector<std::pair<std::string, std::string>> queryParameters(std::string_view rawQuery);

}  // namespace sandbox
