// Helpers the fuzz targets share: splitting the input into words, a sink for
// output nobody reads, and the check that stops the run on a broken promise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Parts of `text` between `separator` bytes: n separators give n + 1 parts;
// empty text gives none.
inline std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// Opened once; the targets only care that writing works.
inline std::FILE* devNull() {
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  return sink;
}

// Stops the run with a crash that libFuzzer records, so that a broken
// invariant is found like any memory fault.
inline void check(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace fuzz
