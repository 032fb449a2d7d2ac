/*
 * Checks proxyFor against a table of URLs and environments served by a map-backed fake. The table
 * covers which variable each scheme reads and the http prefix for a scheme-less proxy. It also
 * covers direct connections for many spellings of loopback and unspecified addresses, each kind of
 * NO_PROXY entry, and the precedence of NO_PROXY over no_proxy.
 */
#include "http/proxy.h"

#include <gtest/gtest.h>

#include <map>

namespace http {
namespace {

// Moves the map into the lambda so the Environment owns its data. An absent name reads as "", the
// same as processEnvironment for an unset variable.
Environment fakeEnvironment(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](std::string_view name) {
    auto it = vars.find(std::string(name));
    return it == vars.end() ? std::string() : it->second;
  };
}

// One table row: the URL, the variables set for it, and the proxy expected, where "" means a
// direct connection.
struct ProxyCase {
  const char* url;
  std::map<std::string, std::string> env;
  const char* expected;  // "" = direct
};

TEST(ProxyForTest, Table) {
  // Gives the two schemes different proxies, so each result shows which variable was read.
  const std::map<std::string, std::string> both = {{"HTTP_PROXY", "http://p:1"}, {"HTTPS_PROXY", "http://s:2"}};
  // Merges both into a row's own variables. std::map::insert keeps existing keys, so a row's own
  // HTTP_PROXY would win.
  auto with = [&](std::map<std::string, std::string> extra) {
    extra.insert(both.begin(), both.end());
    return extra;
  };
  const ProxyCase cases[] = {
      // Variable choice by scheme; upper case first, an empty one skipped.
      {"http://example.com/", both, "http://p:1"},
      {"https://example.com/", both, "http://s:2"},
      {"http://example.com/", {{"http_proxy", "http://low:1"}}, "http://low:1"},
      {"http://example.com/", {{"HTTP_PROXY", "http://up:1"}, {"http_proxy", "http://low:1"}}, "http://up:1"},
      {"http://example.com/", {{"HTTP_PROXY", ""}, {"http_proxy", "http://low:1"}}, "http://low:1"},
      {"https://example.com/", {{"HTTP_PROXY", "http://p:1"}}, ""},
      {"http://example.com/", {{"HTTPS_PROXY", "http://s:2"}}, ""},
      {"http://example.com/", {}, ""},
      // A value without scheme is an http proxy; other schemes are kept.
      {"http://example.com/", {{"HTTP_PROXY", "cache:3128"}}, "http://cache:3128"},
      {"https://example.com/", {{"HTTPS_PROXY", "https://sec:443"}}, "https://sec:443"},
      // Loopback always direct, whatever NO_PROXY says.
      {"http://localhost:8080/", both, ""},
      {"http://LocalHost/", both, ""},
      {"http://api.localhost/", both, ""},
      {"http://127.0.0.1/", both, ""},
      {"http://127.200.3.4:99/", both, ""},
      {"http://[::1]:8080/", both, ""},
      {"http://localhost.example.com/", both, "http://p:1"},
      {"http://128.0.0.1/", both, "http://p:1"},
      // Every spelling of an address on this machine, and near misses.
      {"http://127.1:8080/", both, ""},
      {"http://127.0.1/", both, ""},
      {"http://127.256/", both, ""},
      {"http://2130706433/", both, ""},
      {"http://0x7f000001/", both, ""},
      {"http://0x7F.1/", both, ""},
      {"http://0177.0.0.1/", both, ""},
      {"https://0.0.0.0/", both, ""},
      {"http://0/", both, ""},
      {"http://0x0.00/", both, ""},
      {"http://[::]/", both, ""},
      {"http://[0:0:0:0:0:0:0:1]/", both, ""},
      {"http://[::ffff:127.0.0.1]/", both, ""},
      {"http://[::ffff:7f00:2]/", both, ""},
      {"http://[::1%25lo]:8080/", both, ""},
      {"http://localhost./", both, ""},
      {"http://LOCALHOST.:80/", both, ""},
      {"http://api.localhost./", both, ""},
      {"http://localhost../", both, "http://p:1"},
      {"http://127.0.0.1./", both, "http://p:1"},
      {"http://128.1/", both, "http://p:1"},
      {"http://2147483648/", both, "http://p:1"},
      {"http://4294967423/", both, "http://p:1"},
      {"http://0x80.1/", both, "http://p:1"},
      {"http://0x/", both, "http://p:1"},
      {"http://08.0.0.1/", both, "http://p:1"},
      {"http://256.1/", both, "http://p:1"},
      {"http://127.0.0.0.1/", both, "http://p:1"},
      {"http://127.0.0.256/", both, "http://p:1"},
      {"http://0.0.0.1/", both, "http://p:1"},
      {"http://1.0.0.0/", both, "http://p:1"},
      {"http://[::2]/", both, "http://p:1"},
      {"http://[::ffff:128.0.0.1]/", both, "http://p:1"},
      // NO_PROXY entries.
      {"http://example.com/", with({{"NO_PROXY", "*"}}), ""},
      {"http://example.com/", with({{"NO_PROXY", "example.com"}}), ""},
      {"http://www.Example.com/", with({{"NO_PROXY", "other.org, EXAMPLE.com"}}), ""},
      {"http://notexample.com/", with({{"NO_PROXY", "example.com"}}), "http://p:1"},
      {"http://www.example.com/", with({{"NO_PROXY", ".example.com"}}), ""},
      {"http://example.com/", with({{"NO_PROXY", ".example.com"}}), "http://p:1"},
      {"http://a.b.example.com/", with({{"NO_PROXY", "*.example.com"}}), ""},
      {"http://example.com:8080/", with({{"NO_PROXY", "example.com:8080"}}), ""},
      {"http://example.com/", with({{"NO_PROXY", "example.com:8080"}}), "http://p:1"},
      {"http://example.com/", with({{"NO_PROXY", "example.com:80"}}), ""},
      {"https://example.com/", with({{"NO_PROXY", "example.com:443"}}), ""},
      {"http://10.1.2.3/", with({{"NO_PROXY", "10.1.2.3"}}), ""},
      {"http://10.1.2.4/", with({{"NO_PROXY", "10.1.2.3"}}), "http://p:1"},
      {"http://10.1.2.3:81/", with({{"NO_PROXY", "10.1.2.3:80"}}), "http://p:1"},
      {"http://10.200.0.9/", with({{"NO_PROXY", "10.0.0.0/8"}}), ""},
      {"http://11.0.0.1/", with({{"NO_PROXY", "10.0.0.0/8"}}), "http://p:1"},
      {"http://192.168.1.130/", with({{"NO_PROXY", "192.168.1.128/25"}}), ""},
      {"http://192.168.1.127/", with({{"NO_PROXY", "192.168.1.128/25"}}), "http://p:1"},
      {"http://[2001:db8::5]/", with({{"NO_PROXY", "2001:db8::/32"}}), ""},
      {"http://[2001:db9::5]/", with({{"NO_PROXY", "2001:db8::/32"}}), "http://p:1"},
      {"http://[2001:db8::5]:81/", with({{"NO_PROXY", "[2001:db8::5]:81"}}), ""},
      {"http://example.com/", with({{"NO_PROXY", " , ,"}}), "http://p:1"},
      {"http://example.com/", with({{"no_proxy", "example.com"}}), ""},
      {"http://example.com/", with({{"NO_PROXY", "other.org"}, {"no_proxy", "example.com"}}), "http://p:1"},
  };
  for (const auto& c : cases) {
    // Each URL must parse; otherwise the row cannot exercise proxyFor.
    auto u = url::parse(c.url);
    ASSERT_TRUE(u) << c.url;
    std::string env;
    // Spells the row's variables as "NAME=value " pairs, so a failure message shows the
    // environment that produced it.
    for (const auto& [name, value] : c.env) env += name + "=" + value + " ";
    EXPECT_EQ(proxyFor(u.value(), fakeEnvironment(c.env)), c.expected) << c.url << " with " << env;
  }
}

}  // namespace
}  // namespace http
