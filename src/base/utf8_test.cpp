#include "base/utf8.h"

#include <gtest/gtest.h>

namespace base {
namespace {

TEST(Utf8, WellFormedOnlyWithoutAnyIllFormedByte) {
  const struct {
    std::string text;
    bool wellFormed;
  } cases[] = {
      {"", true},
      {"token-42", true},
      {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", true},
      {"tok\xFF", false},               // a byte that never starts a sequence
      {"\xC3", false},                  // cut short
      {"\xC0\xAF", false},              // overlong
      {"\xED\xA0\x80", false},          // surrogate
      {"\xF4\x90\x80\x80", false},      // above U+10FFFF
      {"ok\xE4\xB8\xAD\x80ok", false},  // a lone continuation byte after good ones
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isWellFormedUtf8(c.text), c.wellFormed) << testing::PrintToString(c.text);
    std::string replaced;
    EXPECT_EQ(replaceIllFormed(c.text, replaced), !c.wellFormed) << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace base
