/*
 * Tests sameHostAndPort on pairs of parsed URLs. The pairs cover default ports, host case, a
 * change of scheme, user information, and a loopback name against its address.
 */
#include "http/redirect.h"

#include <gtest/gtest.h>

namespace http {
namespace {

// A parse failure is recorded as a test failure and yields an empty Url, so the loop goes on to
// the remaining pairs.
url::Url parsed(const char* text) {
  auto u = url::parse(text);
  EXPECT_TRUE(u) << text;
  return u ? u.value() : url::Url{};
}

TEST(RedirectTest, SameHostAndPort) {
  struct Case {
    const char *a, *b;
    bool same;
  };
  const Case cases[] = {
      {"http://h/x", "http://h:80/y", true},
      {"https://h/", "https://h:443/", true},
      {"http://Host.Example/", "http://host.example/", true},
      {"http://h/", "https://h/", false},
      {"http://h:8080/", "http://h:8081/", false},
      {"http://127.0.0.1:8080/", "http://localhost:8080/", false},
      {"http://[::1]:80/", "http://[::1]/", true},
      {"http://u:p@h/", "http://h/", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sameHostAndPort(parsed(c.a), parsed(c.b)), c.same) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace http
