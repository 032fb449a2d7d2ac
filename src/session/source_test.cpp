/*
 * Tests the PX_TIMEOUT parser and the order in which findSession picks a session source. Each case
 * gets an environment built from a map.
 */
#include "session/source.h"

#include <gtest/gtest.h>

#include <map>

namespace session {
namespace {

using std::chrono::milliseconds;

// The map is captured by value, so the lambda owns its copy. A missing name reads as empty, as an
// unset variable does.
http::Environment environment(std::map<std::string, std::string> values) {
  return [values](std::string_view name) {
    auto it = values.find(std::string(name));
    return it == values.end() ? std::string() : it->second;
  };
}

TEST(ExchangeLimit, DecimalSecondsAboveZero) {
  // Each pair is a text and the expected milliseconds; an expected nullopt means no limit.
  // "0.0001" and "1.0005" show rounding up past the millisecond, and "1000000" is the largest
  // whole value taken.
  const std::vector<std::pair<std::string, std::optional<long>>> accepted = {
      {"", std::nullopt},  // unset
      {"30", 30000},      {"2.5", 2500},           {"0.001", 1},
      {".5", 500},        {"0.0001", 1},           {"1.0005", 1001},  // rounded up
      {"007", 7000},      {"1000000", 1000000000},
  };
  for (const auto& [text, ms] : accepted) {
    auto limit = exchangeLimit(environment({{"PX_TIMEOUT", text}}));
    ASSERT_TRUE(std::holds_alternative<std::optional<milliseconds>>(limit)) << text;
    const auto& value = std::get<std::optional<milliseconds>>(limit);
    // Using value_or(-1) on both sides lets one comparison cover both no limit and a value.
    EXPECT_EQ(value.value_or(milliseconds(-1)).count(), ms.value_or(-1)) << text;
  }
  // Each refused text must come back as kBadTimeout with the text unchanged as the detail.
  for (const std::string text : {"0", "0.0", "-1", "+1", "1e3", "5.", ".", "1.2.3", " 1", "1 ", "30s", "0x10",
                                 "1000000.001", "99999999999999999999"}) {
    auto limit = exchangeLimit(environment({{"PX_TIMEOUT", text}}));
    ASSERT_TRUE(std::holds_alternative<SourceFailure>(limit)) << text;
    EXPECT_EQ(std::get<SourceFailure>(limit).kind, SourceFailure::Kind::kBadTimeout);
    EXPECT_EQ(std::get<SourceFailure>(limit).detail, text);
  }
}

// The environment session first, then PX_LOGIN_FILE, then the home folder.
TEST(FindSession, FirstMatchWins) {
  struct Case {
    std::map<std::string, std::string> env;
    bool fromEnvironment;
    std::string loginFile;
  };
  // An empty PX_LOGIN_FILE counts as unset. A relative one is cleaned, so "./jobs//s.json" becomes
  // "jobs/s.json". PX_URL with PX_TOKEN overrides any login file and leaves loginFile empty.
  const std::vector<Case> cases = {
      {{{"HOME", "/home/ann"}}, false, "/home/ann/.plexaro"},
      {{{"HOME", "/home/ann"}, {"PX_LOGIN_FILE", ""}}, false, "/home/ann/.plexaro"},
      {{{"HOME", "/home/ann"}, {"PX_LOGIN_FILE", "/ci/s.json"}}, false, "/ci/s.json"},
      {{{"HOME", "/home/ann"}, {"PX_LOGIN_FILE", "./jobs//s.json"}}, false, "jobs/s.json"},
      {{{"HOME", "/home/ann"}, {"PX_LOGIN_FILE", "/ci/s.json"}, {"PX_URL", "http://h:1/p"}, {"PX_TOKEN", "t"}},
       true,
       ""},
  };
  for (const Case& c : cases) {
    auto found = findSession(environment(c.env));
    ASSERT_TRUE(std::holds_alternative<Source>(found));
    const Source& source = std::get<Source>(found);
    EXPECT_EQ(source.fromEnvironment(), c.fromEnvironment);
    EXPECT_EQ(source.loginFile, c.loginFile);
    if (c.fromEnvironment) {
      // The URL reads back exactly as given.
      EXPECT_EQ(url::toString(*source.url), "http://h:1/p");
      EXPECT_EQ(source.token, "t");
    }
  }
}

}  // namespace
}  // namespace session
