/*
 * Drives checkHeader through a table of accepted and refused name/value pairs, and compares the
 * exact text of each refusal.
 */
#include "http/header_check.h"

#include <gtest/gtest.h>

namespace http {
namespace {

TEST(HeaderCheckTest, Table) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view name, value;
    const char* error;  // nullptr = accepted
  };
  // The NUL case needs the sv literal, because a plain literal would end at the zero byte. The
  // "X\nInjected" row shows that the quoted name in the error spells the line break as \n.
  const Case cases[] = {
      {"Authorization", "token-1", nullptr},
      {"X-Tab", "a\tb", nullptr},
      {"X-Empty", "", nullptr},
      {"X-Utf8", "caf\xc3\xa9", nullptr},
      {"X!#$%&'*+-.^_`|~9", "v", nullptr},
      {"Authorization", "tok\nen", "invalid value for header \"Authorization\""},
      {"Authorization", "tok\ren", "invalid value for header \"Authorization\""},
      {"Authorization", "tok\0en"sv, "invalid value for header \"Authorization\""},
      {"Cookie", "a\x7f", "invalid value for header \"Cookie\""},
      {"Cookie", "\x1b[0m", "invalid value for header \"Cookie\""},
      {"Bad Name", "v", "invalid header field name \"Bad Name\""},
      {"Bad:Name", "v", "invalid header field name \"Bad:Name\""},
      {"X\nInjected", "v", "invalid header field name \"X\\nInjected\""},
      {"", "v", "invalid header field name \"\""},
  };
  for (const auto& c : cases) {
    base::Status got = checkHeader(c.name, c.value);
    if (c.error == nullptr) {
      // gtest evaluates the streamed message only when the expectation fails, so got->message is
      // read only when an error is present.
      EXPECT_FALSE(got) << c.name << ": " << got->message;
    } else {
      // ASSERT stops the case before got is dereferenced when no error came back.
      ASSERT_TRUE(got) << c.name;
      EXPECT_EQ(got->message, c.error);
    }
  }
}

}  // namespace
}  // namespace http
