#include "text/case_mapping.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(CaseMapping, UpperCasesEachCodePoint) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"Approval group 1.5", "APPROVAL GROUP 1.5"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},  // été
      {"stra\xC3\x9F"
       "e",
       "STRA\xC3\x9F"
       "E"},                                     // ß has no one-to-one upper case
      {"\xCE\xB1\xCE\xB2", "\xCE\x91\xCE\x92"},  // Greek
      {"\xE6\x97\xA5x", "\xE6\x97\xA5X"},        // CJK unchanged
      {"a\xFF"
       "b\xE2\x82",
       "A\xFF"
       "B\xE2\x82"},  // ill-formed bytes kept
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(toUpper(input), expected) << testing::PrintToString(input);
  }
}

TEST(CaseMapping, TrimsUnicodeWhiteSpace) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"  a b  ", "a b"},
      {"\t\n\v\f\r", ""},
      {"\xE3\x80\x80x\xC2\xA0", "x"},      // ideographic space, no-break space
      {"\xE2\x80\x83y\xE2\x80\xA8", "y"},  // em space, line separator
      {"\xE6\x97\xA5", "\xE6\x97\xA5"},
      {"a\xA0", "a\xA0"},  // a stray continuation byte is no space
      {"\xC2", "\xC2"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(trimWhiteSpace(input), expected) << testing::PrintToString(input);
  }
}

}  // namespace
}  // namespace text
