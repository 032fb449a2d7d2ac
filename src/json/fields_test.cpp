/*
 * Checks name matching and object reading on JSON parsed by the real reader, through a small
 * Record whose nested member has a hand-written read function built on readObject.
 */
#include "json/fields.h"

#include <gtest/gtest.h>

#include <array>

#include "json/reader.h"

namespace json {
namespace {

TEST(JsonMatchName, ExactFirstThenAsciiCaseInsensitive) {
  // Both spellings of one name are present so that an exact match can be seen to beat an earlier
  // case-folded one; the last name ends in a non-ASCII sequence.
  const std::array<std::string_view, 4> names = {"URL", "url", "token", "caf\xC3\xA9"};
  struct Case {
    const char* member;
    std::optional<std::size_t> want;
  };
  // The two non-ASCII cases differ from the stored name only in a byte above 0x7F, which folding
  // leaves alone, so only the unchanged spelling matches.
  const Case cases[] = {
      {"url", 1},         {"URL", 0},
      {"Url", 0},  // no exact match: the first folded one
      {"TOKEN", 2},       {"tokens", std::nullopt},
      {"CAF\xC3\xA9", 3}, {"caf\xC3\x89", std::nullopt},  // only ASCII letters fold
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(matchName(c.member, names), c.want) << c.member;
}

// A small record of the shape the login file has: texts, a flag and a
// nested object that may be null.
struct Record {
  // "unset" tells a token that was never written apart from one set to the empty string.
  std::string token = "unset";
  bool flag = false;
  std::optional<std::string> inner;
};

base::Status read(std::string_view text, Record& r) {
  auto v = parse(text);
  if (!v) return v.error();
  const Field fields[] = {
      stringField("token", r.token),
      boolField("Flag", r.flag),
      {"inner",
       [&r](const Value& v) -> base::Status {
         // Needed because readObject accepts null without change; without this check a null member
         // would set inner to the empty string.
         if (v.type == Value::Type::Null) return std::nullopt;
         std::string name;
         const Field innerFields[] = {stringField("name", name)};
         if (auto err = readObject(v, innerFields)) return err;
         // inner is set only after the nested object was read without error, so {} yields "".
         r.inner = name;
         return std::nullopt;
       }},
  };
  return readObject(v.value(), fields);
}

TEST(JsonReadObject, FillsFields) {
  struct Case {
    const char* text;
    const char* token;
    bool flag;
    std::optional<std::string> inner;
  };
  // All three spellings in the fourth case select the one field "token", since each member is
  // matched on its own; the last wins even though "token" is the exact spelling.
  const Case cases[] = {
      {R"({"token":"a","Flag":true,"inner":{"name":"n"}})", "a", true, "n"},
      {R"({"TOKEN":"a","flag":true})", "a", true, std::nullopt},
      {R"({"token":"first","Token":"second"})", "second", false, std::nullopt},  // last wins
      {R"({"Token":"folded","token":"exact","TOKEN":"last"})", "last", false, std::nullopt},
      {R"({"token":"a","token":null})", "a", false, std::nullopt},  // null: unchanged
      {R"({"token":null,"Flag":null,"inner":null})", "unset", false, std::nullopt},
      {R"({"other":[1,{}],"inner":{}})", "unset", false, ""},
      {"null", "unset", false, std::nullopt},
      {"{}", "unset", false, std::nullopt},
  };
  for (const auto& c : cases) {
    Record r;
    auto err = read(c.text, r);
    // gtest evaluates the streamed message only when the assertion fails, which is exactly when
    // err holds an error.
    ASSERT_FALSE(err) << c.text << ": " << err->message;
    EXPECT_EQ(r.token, c.token) << c.text;
    EXPECT_EQ(r.flag, c.flag) << c.text;
    EXPECT_EQ(r.inner, c.inner) << c.text;
  }
}

TEST(JsonReadObject, WrongTypes) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Errors keep the member's own spelling, such as "Token", and a top-level value that is not an
  // object gets no member prefix.
  const Case cases[] = {
      {R"({"token":1})", R"(member "token": expected string, found number)"},
      {R"({"Token":true})", R"(member "Token": expected string, found boolean)"},
      {R"({"flag":"true"})", R"(member "flag": expected boolean, found string)"},
      {R"({"inner":[]})", R"(member "inner": expected object, found array)"},
      {R"({"inner":{"name":{}}})", R"(member "inner": member "name": expected string, found object)"},
      {"[]", "expected object, found array"},
      {R"("x")", "expected object, found string"},
  };
  for (const auto& c : cases) {
    Record r;
    auto err = read(c.text, r);
    ASSERT_TRUE(err) << c.text;
    EXPECT_EQ(err->message, c.error);
  }
}

}  // namespace
}  // namespace json
