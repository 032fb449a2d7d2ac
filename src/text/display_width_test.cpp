#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/code_point_width.h"
#include "text/meter.h"
#include "text/width.h"

namespace text {
namespace {

constexpr WidthMode N = WidthMode::kNormal;
constexpr WidthMode E = WidthMode::kEastAsian;

TEST(DisplayWidth, CountsClustersInEachMode) {
  struct Case {
    std::string_view text;
    std::size_t normal;
    std::size_t eastAsian;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"Nightly build", 13, 13},
      {"a\tb\r\nc\x7f", 3, 3},                         // controls count nothing
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 6, 6},  // 日本語
      {"e\xCC\x81", 1, 1},                             // e + combining acute
      {"\xCC\x81", 0, 0},                              // the accent alone
      {"\xE2\x83\x9D", 0, 0},                          // enclosing circle (Me)
      {"\xE3\x82\x99", 0, 0},                          // combining voiced sound mark
      {"\xC2\xAD", 0, 0},                              // soft hyphen
      {"a\xE2\x80\x8B"
       "b",
       2, 2},                  // zero width space
      {"\xEF\xBB\xBF", 0, 0},  // byte order mark
      {"\xC2\xB0", 1, 2},      // degree sign: Ambiguous
      {"\xC2\xA1", 1, 2},
      {"\xC2\xA2\xC2\xA5\xC2\xAC", 3, 3},  // narrow even in East Asian mode
      {"\xE2\x9F\xA6", 1, 1},              // U+27E6
      {"\xEE\x80\x80", 1, 2},              // private use U+E000
      {"\xCC\x80", 0, 0},                  // U+0300 is Ambiguous but combining
      {"\xEF\xBD\xB6", 1, 1},              // halfwidth katakana
      {"\xEF\xBC\x81", 2, 2},              // U+FF01 fullwidth
      {"\xE3\x80\x80", 2, 2},              // ideographic space
      {"\xF0\xA0\x80\x80", 2, 2},          // U+20000
      {"\xF0\xAF\xBF\xBD", 2, 2},          // U+2FFFD, unassigned but Wide
      {"\xF0\x9F\x98\x80", 2, 2},          // emoji
      // One cluster is as wide as its first code point of nonzero width.
      {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 2, 2},  // Hangul L V T jamo
      {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 2, 2},
      {"\xE2\x80\x8B\xCC\x81", 0, 0},  // all code points zero
      // Colour sequences are removed first.
      {"\x1b[31mred\x1b[0m", 3, 3},
      {"\x1b[1;33m\xE6\x97\xA5\xE6\x9C\xAC\x1b[0m", 4, 4},
      {"\x1b[9999m", 6, 6},  // not a colour sequence
      // Each ill-formed byte counts as one U+FFFD.
      {"\xFF", 1, 2},
      {"a\xFF"
       "b",
       3, 4},
      {"\xE2\x82", 2, 4},          // truncated: two bad bytes
      {"\xED\xA0\x80", 3, 6},      // encoded surrogate
      {"\xC0\xAF", 2, 4},          // overlong
      {"\xF4\x90\x80\x80", 4, 8},  // above U+10FFFF
      {"x\xE6\x97", 3, 5},
  };
  Meter normal(N);
  Meter eastAsian(E);
  for (const Case& c : cases) {
    const std::string shown = testing::PrintToString(c.text);
    EXPECT_EQ(displayWidth(c.text, N), c.normal) << shown;
    EXPECT_EQ(displayWidth(c.text, E), c.eastAsian) << shown;
    // A reused meter keeps no state from one text to the next.
    EXPECT_EQ(normal.width(c.text), c.normal) << shown;
    EXPECT_EQ(eastAsian.width(c.text), c.eastAsian) << shown;
  }
}

TEST(DisplayWidth, ZeroWidthCodePointsInBothModes) {
  struct Range {
    char32_t first;
    char32_t last;
  };
  // Non-printing code points and some combining ranges, nonspacing and enclosing.
  const Range ranges[] = {
      {0x0000, 0x001F}, {0x007F, 0x009F}, {0x00AD, 0x00AD}, {0x070F, 0x070F}, {0x180B, 0x180E},   {0x200B, 0x200F},
      {0x2028, 0x202E}, {0x206A, 0x206F}, {0xD800, 0xDFFF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},   {0xFFFE, 0xFFFF},
      {0x0300, 0x036F}, {0x0483, 0x0489}, {0x07EB, 0x07F3}, {0x1DC0, 0x1DF9}, {0x20D0, 0x20F0},   {0x3099, 0x309A},
      {0xFE20, 0xFE2F}, {0x0591, 0x05BD}, {0x0E31, 0x0E31}, {0x302A, 0x302D}, {0xE0100, 0xE01EF},
  };
  for (const Range& r : ranges) {
    for (char32_t c = r.first; c <= r.last; ++c) {
      EXPECT_EQ(codePointWidth(c, N), 0) << std::hex << static_cast<unsigned>(c);
      EXPECT_EQ(codePointWidth(c, E), 0) << std::hex << static_cast<unsigned>(c);
    }
  }
  EXPECT_EQ(codePointWidth(0x110000, N), 0);
  EXPECT_EQ(codePointWidth(0x110000, E), 0);
  // A spacing mark takes a cell of its own.
  EXPECT_EQ(codePointWidth(0x0903, N), 1);
}

// The fast paths (ASCII; code points below U+0300) must agree with the cluster path. A zero-width
// space is a cluster of its own that adds nothing, so appending one forces the cluster path on
// the same text.
TEST(DisplayWidth, FastPathsMatchClusterPath) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> length(0, 40);
  for (const char32_t limit : {char32_t{0x7F}, char32_t{0x2FF}}) {
    std::uniform_int_distribution<char32_t> codePoint(0, limit);
    for (const WidthMode mode : {N, E}) {
      Meter meter(mode);
      for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) {
          const char32_t pick = codePoint(random);
          // Seed colour sequences and CR LF pairs now and then.
          if (pick == 1) {
            text += "\x1b[31m";
          } else if (pick == 2) {
            text += "\r\n";
          } else if (pick < 0x80) {
            text += static_cast<char>(pick);
          } else {
            text += static_cast<char>(0xC0 | (pick >> 6));
            text += static_cast<char>(0x80 | (pick & 0x3F));
          }
        }
        EXPECT_EQ(meter.width(text), meter.width(text + "\xE2\x80\x8B")) << testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
}  // namespace text
