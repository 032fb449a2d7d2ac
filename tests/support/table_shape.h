// The shape of the one table in px's output, measured independently of px:
// every line as wide, in display cells, as the top border that frames it.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Display width of one table line, measured independently of the program:
// each ill-formed byte shows as one replacement character (one cell), CJK
// ideographs take two cells, the other code points used here one. Any other
// code point is a test failure, so the measure never guesses.
inline std::size_t cellsOf(std::string_view line) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x80) {
      width += lead >= 0x20 && lead != 0x7f ? 1 : 0;
      ++i;
      continue;
    }
    std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                         : lead >= 0xe0 && lead <= 0xef ? 3
                         : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                        : 0;
    char32_t cp = lead & (0x7f >> length);
    bool ok = length > 0 && i + length <= line.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      ok = (next & 0xc0) == 0x80;
      cp = (cp << 6) | (next & 0x3f);
    }
    ok = ok && !(length == 3 && cp < 0x800) && !(cp >= 0xd800 && cp <= 0xdfff) &&
         !(length == 4 && (cp < 0x10000 || cp > 0x10ffff));
    if (!ok) {
      width += 1;
      ++i;
      continue;
    }
    if (cp >= 0x4e00 && cp <= 0x9fff) {
      width += 2;
    } else if (cp == 0xfffd || (cp >= 0xc0 && cp <= 0xff)) {
      width += 1;
    } else {
      ADD_FAILURE() << "no width known for U+" << std::hex << static_cast<unsigned>(cp);
    }
    i += length;
  }
  return width;
}

// The lines of the one table in `out` (those beginning with "+" or "|").
inline std::vector<std::string> tableLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("+") || line.starts_with("|")) lines.push_back(line);
  }
  return lines;
}

// Every line of the table as wide as its top border, which frames it.
inline void expectAligned(const std::string& out) {
  std::vector<std::string> lines = tableLines(out);
  ASSERT_GE(lines.size(), 3u) << out;
  EXPECT_TRUE(lines.front().starts_with("+-") && lines.front() == lines.back()) << out;
  const std::size_t width = cellsOf(lines.front());
  for (const auto& line : lines) EXPECT_EQ(cellsOf(line), width) << line;
}

}  // namespace testsupport
