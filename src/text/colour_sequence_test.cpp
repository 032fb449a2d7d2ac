#include "text/colour_sequence.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(ColourSequence, StripsOnlyCompleteSequences) {
  struct Case {
    std::string_view input;
    std::string_view expected;
  };
  const Case cases[] = {
      {"\x1b[31mred\x1b[0m", "red"},
      {"\x1b[mplain", "plain"},
      {"a\x1b[1;32;40mb", "ab"},
      {"\x1b[2Kline\x1b[7|", "line"},
      {"\x1b[123;4;56mx", "x"},
      // Not colour sequences: left as they are.
      {"\x1b[1234mx", "\x1b[1234mx"},
      {"\x1b[1;2345mx", "\x1b[1;2345mx"},
      {"\x1b[;1mx", "\x1b[;1mx"},
      {"\x1b[1;mx", "\x1b[1;mx"},
      {"\x1b[31", "\x1b[31"},
      {"\x1b[31x", "\x1b[31x"},
      {"\x1b]0m", "\x1b]0m"},
      {"\x1b", "\x1b"},
      // One pass: what is left after a removal is not scanned again.
      {"\x1b[\x1b[mm", "\x1b[m"},
  };
  for (const Case& c : cases) {
    std::string out = "untouched";
    const bool changed = stripColourSequences(c.input, out);
    EXPECT_EQ(changed ? out : std::string(c.input), c.expected) << testing::PrintToString(c.input);
    EXPECT_EQ(changed, c.input != c.expected) << testing::PrintToString(c.input);
  }
}

}  // namespace
}  // namespace text
