/*
 * Checks parse by writing the tree back with writeCompact, which shows member order, duplicates
 * and number literals as stored.
 */
#include "json/reader.h"

#include <gtest/gtest.h>

#include "json/writer.h"

namespace json {
namespace {

TEST(JsonParse, KeepsMembersInOrderWithDuplicates) {
  // The duplicate "b" and "x" members and "B" beside "b" all survive, and the white space around
  // the object is dropped.
  auto v = parse(R"( {"b":1,"a":{"x":true,"x":false},"b":"two","B":null} )");
  ASSERT_TRUE(v.ok()) << v.error().message;
  // The compact writer shows the whole tree, member order included.
  EXPECT_EQ(writeCompact(v.value()), R"({"b":1,"a":{"x":true,"x":false},"b":"two","B":null})");
}

TEST(JsonParse, Values) {
  struct Case {
    const char* text;
    const char* compact;
  };
  // Numbers come back as their literals: 1.5e3 is not rewritten as 1500, and the largest unsigned
  // 64-bit value survives. Escapes are decoded; a surrogate pair becomes one four-byte UTF-8
  // sequence.
  const Case cases[] = {
      {"null", "null"},
      {" \t\r\n[true , false,null] \n", "[true,false,null]"},
      {"[0,-3,1.5e3,-0.25,18446744073709551615]", "[0,-3,1.5e3,-0.25,18446744073709551615]"},
      {R"(["a\u0041\n\/\u00e9\ud83d\ude00"])", "[\"aA\\n/\xC3\xA9\xF0\x9F\x98\x80\"]"},
      {"\"caf\xC3\xA9\"", "\"caf\xC3\xA9\""},
      {"{}", "{}"},
  };
  for (const auto& c : cases) {
    auto v = parse(c.text);
    ASSERT_TRUE(v.ok()) << c.text << ": " << v.error().message;
    EXPECT_EQ(writeCompact(v.value()), c.compact) << c.text;
  }
}

TEST(JsonParse, Refusals) {
  struct Case {
    std::string text;
    const char* error;  // the whole message, or its start when it ends in "..."
  };
  // Strings built with an explicit length keep the embedded NUL: offset 7 is the byte after the
  // seven-byte {"a":1}, offset 2 the byte after the opening quote and a.
  const Case cases[] = {
      {std::string("{\"a\":1}\0junk", 12), "invalid JSON: NUL byte at offset 7"},
      {std::string("\"a\0b\"", 5), "invalid JSON: NUL byte at offset 2"},
      {"\xEF\xBB\xBF{}", "invalid JSON: byte order mark before the value"},
      {"", "invalid JSON: ..."},
      {"  \n", "invalid JSON: ..."},
      {"{} x", "invalid JSON: ..."},
      {"{}{}", "invalid JSON: ..."},
      {"\"\xFF\"", "invalid JSON: ..."},
      {"\"\xC0\xAF\"", "invalid JSON: ..."},
      {"\"\xED\xA0\x80\"", "invalid JSON: ..."},
      {"[\xC3\xA9]", "invalid JSON: ..."},
      {"\"a\tb\"", "invalid JSON: ..."},
      {"[1,]", "invalid JSON: ..."},
      {"{'a':1}", "invalid JSON: ..."},
      {"1e400", "invalid JSON: ..."},
      {"[1] // note", "invalid JSON: ..."},
  };
  for (const auto& c : cases) {
    auto v = parse(c.text);
    ASSERT_FALSE(v.ok()) << c.text;
    std::string want = c.error;
    // A message ending in "..." asks for that prefix followed by at least one more character.
    if (want.ends_with("...")) {
      want.resize(want.size() - 3);
      EXPECT_TRUE(v.error().message.starts_with(want)) << c.text << ": " << v.error().message;
      EXPECT_GT(v.error().message.size(), want.size()) << c.text;
    } else {
      EXPECT_EQ(v.error().message, want);
    }
  }
}

// nested(2, "[", "]") gives [[0]]; with "{\"a\":" and "}" it gives {"a":{"a":0}}.
std::string nested(std::size_t depth, const std::string& open, const std::string& close) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += "0";
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(JsonParse, NestingLimit) {
  EXPECT_TRUE(parse(nested(kMaxDepth, "[", "]")).ok());
  EXPECT_TRUE(parse(nested(kMaxDepth, "{\"a\":", "}")).ok());
  // Each "[{\"a\":" step opens two containers, so the last text is 200000 levels deep and must
  // still fail with the same message. The 1000 in that message is kMaxDepth written out.
  for (const auto& text :
       {nested(kMaxDepth + 1, "[", "]"), nested(kMaxDepth + 1, "{\"a\":", "}"), nested(100000, "[{\"a\":", "}]")}) {
    auto v = parse(text);
    ASSERT_FALSE(v.ok()) << text.size();
    EXPECT_EQ(v.error().message, "invalid JSON: JSON nested deeper than 1000 levels");
  }
}

}  // namespace
}  // namespace json
