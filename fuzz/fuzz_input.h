// Helpers the fuzz targets share: splitting the input into parts, a sink for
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

// The parts of `text`, each ended by `terminator`; a last part without one
// counts too. "" gives none, "a" and "a;" give {"a"}, ";" gives {""}.
inline std::vector<std::string> parts(std::string_view text, char terminator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(terminator, start);
    if (end == std::string_view::npos) end = text.size();
    out.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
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
