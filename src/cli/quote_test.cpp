/*
 * Table-driven tests of the three quoting functions. Each row pairs an input with the exact text
 * expected, escapes included, so a change in the escaping rules of base shows up here as a failed
 * row.
 */
#include "cli/quote.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(Quote, EscapesWhatIsNotPrintable) {
  struct Case {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", R"("")"},
      {"logn", R"("logn")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"tab\there\nnew", R"("tab\there\nnew")"},
      {"\a\b\f\r\v", R"("\a\b\f\r\v")"},
      {std::string("nul\0x", 5), R"("nul\x00x")"},
      {"\x1b[0m\x7f", R"("\x1b[0m\x7f")"},
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},  // printable non-ASCII stays
      {"\xff"
       "a\xc3",
       R"("\xffa\xc3")"},                       // invalid UTF-8 bytes
      {"\xc0\xaf", R"("\xc0\xaf")"},            // overlong form
      {"\xed\xa0\x80", R"("\xed\xa0\x80")"},    // surrogate
      {"nb\xc2\xa0sp", R"("nb\u00a0sp")"},      // no-break space
      {"\xc2\x85", R"("\u0085")"},              // C1 control
      {"\xef\xbb\xbf", R"("\ufeff")"},          // byte-order mark
      {"\xf3\xb0\x80\x80", R"("\U000f0000")"},  // private use, plane 15
      {"`back`", R"("`back`")"},
  };
  // The expected text is streamed with a failure so the failing row can be told apart.
  for (const Case& c : cases) EXPECT_EQ(quote(c.text), c.quoted) << c.quoted;
}

TEST(Quote, RuneInSingleQuotes) {
  EXPECT_EQ(quoteRune('x'), "'x'");
  EXPECT_EQ(quoteRune('\''), R"('\'')");
  EXPECT_EQ(quoteRune('"'), R"('"')");
  EXPECT_EQ(quoteRune('\n'), R"('\n')");
  EXPECT_EQ(quoteRune(0x01), R"('\x01')");
  // U+00C3 is printable, so it comes back as its two UTF-8 bytes and not as an escape, while
  // U+0085 below is a C1 control and is escaped.
  EXPECT_EQ(quoteRune(0xC3), "'\xc3\x83'");
  EXPECT_EQ(quoteRune(0x85), R"('\u0085')");
}

TEST(Quote, WordsInBackQuotesOrDoubleQuotes) {
  struct Case {
    std::vector<std::string> words;
    std::string quoted;
  } cases[] = {
      {{}, "[]"},
      {{"foo"}, "[`foo`]"},
      {{"foo", "bar"}, "[`foo` `bar`]"},
      {{""}, "[``]"},
      {{"a\tb", "caf\xc3\xa9"}, "[`a\tb` `caf\xc3\xa9`]"},
      {{"a`b", "x"}, R"(["a`b" `x`])"},
      {{"line\nbreak"}, R"(["line\nbreak"])"},
      {{"\x7f"}, R"(["\x7f"])"},
      {{"\xff"}, R"(["\xff"])"},
      {{"\xef\xbb\xbf"}, R"(["\ufeff"])"},
  };
  for (const Case& c : cases) EXPECT_EQ(quoteWords(c.words), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace cli
