#include "man/roff.h"

#include <gtest/gtest.h>

namespace man {
namespace {

TEST(Roff, EscapeKeepsTextLiteral) {
  struct Case {
    const char* text;
    const char* roff;
  } cases[] = {
      {"plain text", "plain text"},
      {"a\\b", "a\\eb"},
      {"--url string", "\\-\\-url string"},
      {".PP is not a request", "\\&.PP is not a request"},
      {"'quoted start", "\\&'quoted start"},
      {"mid. and mid'", "mid. and mid'"},
      {"caf\xC3\xA9", "caf\\[u00E9]"},
      {"\xE2\x82\xAC 5", "\\[u20AC] 5"},
      {"\xF0\x9F\x98\x80", "\\[u1F600]"},
      {"a\xFF"
       "b",
       "a\\[uFFFD]b"},                       // not a lead byte
      {"cut \xC3", "cut \\[uFFFD]"},         // sequence cut short at the end
      {"\xE2\x82x", "\\[uFFFD]\\[uFFFD]x"},  // continuation byte missing
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapeLine(c.text), c.roff) << c.text;
  }
  // Inside a line no guard is needed.
  EXPECT_EQ(escapeText("..."), "...");
}

TEST(Roff, FontsWrapEscapedText) {
  EXPECT_EQ(bold("--debug"), "\\fB\\-\\-debug\\fR");
  EXPECT_EQ(italic(".x"), "\\fI.x\\fR");
}

}  // namespace
}  // namespace man
