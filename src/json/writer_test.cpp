/*
 * Pins the escaping table of quote and the exact text of the compact and indented forms of one
 * sample tree.
 */
#include "json/writer.h"

#include <gtest/gtest.h>

namespace json {
namespace {

TEST(JsonQuote, EscapingRules) {
  struct Case {
    std::string text;
    const char* want;
  };
  const Case cases[] = {
      {"plain / text", R"("plain / text")"},
      {"q\"b\\", R"("q\"b\\")"},
      {"\n\r\t", R"("\n\r\t")"},
      {std::string("\0\x01\x08\x0b\x0c\x1f", 6), R"("\u0000\u0001\u0008\u000b\u000c\u001f")"},
      {"\x7f", "\"\x7f\""},
      {"<a href>&amp;", R"("\u003ca href\u003e\u0026amp;")"},
      {"\xE2\x80\xA8|\xE2\x80\xA9", R"("\u2028|\u2029")"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD\""},
      // Each byte outside valid UTF-8 becomes one replacement escape.
      {"a\xFF"
       "b",
       R"("a\ufffdb")"},
      {"\xC3", R"("\ufffd")"},
      {"\xE2\x82", R"("\ufffd\ufffd")"},
      {"\xC0\xAF", R"("\ufffd\ufffd")"},                      // overlong
      {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},            // surrogate
      {"\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},  // above U+10FFFF
      {"\x80\xC3\xA9", "\"\\ufffd\xC3\xA9\""},
      {"", R"("")"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote(c.text), c.want);
}

// Holds a nested object, an empty object and array, null, a number literal and a string needing an
// escape; members keep their insertion order in both outputs.
Value sample() {
  return makeObject({
      {"url", makeObject({{"Scheme", makeString("http")}, {"User", makeObject({})}, {"ForceQuery", makeBool(false)}})},
      {"none", makeNull()},
      {"list", makeArray({makeNumber("1"), makeString("a")})},
      {"empty", makeArray({})},
      {"token", makeString("a<b")},
  });
}

TEST(JsonWrite, CompactForm) {
  EXPECT_EQ(writeCompact(sample()), R"({"url":{"Scheme":"http","User":{},"ForceQuery":false},"none":null,)"
                                    R"("list":[1,"a"],"empty":[],"token":"a\u003cb"})");
}

TEST(JsonWrite, IndentedForm) {
  EXPECT_EQ(writeIndented(sample()),
            "{\n"
            "\t\"url\": {\n"
            "\t\t\"Scheme\": \"http\",\n"
            "\t\t\"User\": {},\n"
            "\t\t\"ForceQuery\": false\n"
            "\t},\n"
            "\t\"none\": null,\n"
            "\t\"list\": [\n"
            "\t\t1,\n"
            "\t\t\"a\"\n"
            "\t],\n"
            "\t\"empty\": [],\n"
            "\t\"token\": \"a\\u003cb\"\n"
            "}");
  // A top-level empty container or scalar is written with no indentation and no line break.
  EXPECT_EQ(writeIndented(makeObject({})), "{}");
  EXPECT_EQ(writeIndented(makeBool(true)), "true");
}

TEST(JsonWrite, MemberNamesAreEscaped) {
  // Member names go through the same escaping as string values.
  EXPECT_EQ(writeCompact(makeObject({{"a\"&", makeNull()}})), R"({"a\"\u0026":null})");
}

}  // namespace
}  // namespace json
