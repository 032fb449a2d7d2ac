/*
 * Checks the escaping functions against fixed expectations and one exhaustive sweep. Table cases
 * fix which bytes each part keeps; the round-trip test runs byte values 1 to 255 through escape,
 * unescape and validEncoded for Segment and QueryValue; the remaining tests cover decoding errors,
 * validEncoded and the message quoting that url::quote forwards.
 */
#include "url/escape.h"

#include <gtest/gtest.h>

namespace url {
namespace {

TEST(UrlEscape, AllowedCharactersPerPart) {
  struct Case {
    Part part;
    const char* text;
    const char* want;
  };
  // Each input lists the part's boundary bytes; the expected text shows which survive, e.g. "?" is
  // kept only by Fragment and ":" is escaped only for Userinfo.
  const Case cases[] = {
      {Part::Path, "-._~!$&'()*+,;=:@/?#[]% \"<>\\^`{|}",
       "-._~!$&'()*+,;=:@/%3F%23%5B%5D%25%20%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {Part::Fragment, "-._~!$&'()*+,;=:@/?#[]% ", "-._~!$&'()*+,;=:@/?%23%5B%5D%25%20"},
      {Part::Userinfo, "-._~!$&'()*+,;=:@/? ", "-._~!$&'()*+,;=%3A%40%2F%3F%20"},
      {Part::Host, "a-1.b:80[]@ ", "a-1.b:80%5B%5D%40%20"},
      {Part::Path, "Az09\xC3\xA9\x01\x7f", "Az09%C3%A9%01%7F"},
      {Part::Segment, "-._~!$&'()*+,;=:@/?#[]% \"<>\\^`{|}",
       "-._~!$&'()*+,;=:@%2F%3F%23%5B%5D%25%20%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {Part::Segment, "..", ".."},
      {Part::QueryValue, "-._~!$'()*,;=:@/?&+#[]% \"<>\\^`{|}",
       "-._~!$'()*,;=:@/%3F%26%2B%23%5B%5D%25%20%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {Part::QueryValue, "@@DB_PASS@@=Tr0ub&dor", "@@DB_PASS@@=Tr0ub%26dor"},
      {Part::QueryValue, "@@RATIO@@=50%41", "@@RATIO@@=50%2541"},
      {Part::QueryValue, "\t\r\n\x7f\xC3\xA9\xFF", "%09%0D%0A%7F%C3%A9%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(escape(c.text, c.part), c.want) << c.text;
}

// Every byte survives escaping and decoding, and none of the bytes that would
// end a segment or split a query is left as written.
TEST(UrlEscape, SegmentAndQueryValueRoundTripEveryByte) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  for (Part part : {Part::Segment, Part::QueryValue}) {
    std::string escaped = escape(all, part);
    auto back = unescape(escaped);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), all);
    // Space is in both lists because no part keeps it unescaped.
    const char* never = part == Part::Segment ? "/?# " : "&+#? ";
    EXPECT_EQ(escaped.find_first_of(never), std::string::npos) << escaped;
    // The escaped text must also pass validEncoded for the same part, tying escape and
    // validEncoded together.
    EXPECT_TRUE(validEncoded(escaped, part));
  }
}

TEST(UrlUnescape, DecodesAndRefusesBadEscapes) {
  struct Case {
    const char* text;
    const char* want;  // nullptr: the error text follows
    const char* error;
  };
  // In "%%41" the first "%" is followed by "%", so the error quotes the three bytes "%%4" rather
  // than decoding "%41".
  const Case cases[] = {
      {"a%20b%2f%2F+", "a b//+", nullptr},
      {"%C3%a9", "\xC3\xA9", nullptr},
      {"%zz", nullptr, R"(invalid URL escape "%zz")"},
      {"ab%4", nullptr, R"(invalid URL escape "%4")"},
      {"ab%", nullptr, R"(invalid URL escape "%")"},
      {"%%41", nullptr, R"(invalid URL escape "%%4")"},
  };
  for (const auto& c : cases) {
    auto got = unescape(c.text);
    if (c.want) {
      // got.error() is reached only when the assertion fails, that is when got holds an error.
      ASSERT_TRUE(got.ok()) << c.text << ": " << got.error().message;
      EXPECT_EQ(got.value(), c.want);
    } else {
      ASSERT_FALSE(got.ok()) << c.text;
      EXPECT_EQ(got.error().message, c.error);
    }
  }
}

TEST(UrlValidEncoded, AllowedBytesAndWellFormedEscapes) {
  EXPECT_TRUE(validEncoded("/a%2Fb(c)", Part::Path));
  EXPECT_FALSE(validEncoded("/a b", Part::Path));
  EXPECT_FALSE(validEncoded("/a?b", Part::Path));
  EXPECT_TRUE(validEncoded("a?b", Part::Fragment));
  // A truncated escape is refused even though every other byte is allowed.
  EXPECT_FALSE(validEncoded("/a%2", Part::Path));
  EXPECT_FALSE(validEncoded("/a%zz", Part::Path));
}

TEST(UrlQuote, EscapesForMessages) {
  struct Case {
    std::string text;
    const char* want;
  };
  // Bytes 0x00, 0x1f and 0x7f, which have no short escape, are written as a backslash, "x" and two
  // hex digits.
  const Case cases[] = {
      {"plain /x", R"("plain /x")"},
      {"q\"b\\", R"("q\"b\\")"},
      {"\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {std::string("\0\x1f\x7f", 3), R"("\x00\x1f\x7f")"},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
      // C1 controls (U+009B is a one-byte CSI), bidirectional overrides and
      // isolates, bytes that are not UTF-8.
      {"a\xC2\x9B"
       "2J\xC2\x85\xC2\xA0",
       "\"a\xEF\xBF\xBD"
       "2J\xEF\xBF\xBD\xC2\xA0\""},
      {"\xE2\x80\xAEgnp.exe\xE2\x81\xA6x\xE2\x81\xA9", "\"\xEF\xBF\xBDgnp.exe\xEF\xBF\xBDx\xEF\xBF\xBD\""},
      {"1\xFF"
       "2\xC3",
       "\"1\xEF\xBF\xBD"
       "2\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quote(c.text), c.want);
}

}  // namespace
}  // namespace url
