// The route to the server: the proxy variables, this machine always reached
// directly, and the certificate file that replaces the trust store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "http/request.h"
#include "http/test_requests.h"
#include "http/test_servers.h"

namespace http {
namespace {

using ::testing::HasSubstr;

// Every spelling of an address of this machine is reached directly, never
// through the proxy (which would see the token or the password).
TEST(SendTest, ThisMachineIsNeverReachedThroughTheProxy) {
  TestServer proxy([](const httplib::Request&, httplib::Response& res) { res.set_content("via", "text/plain"); });
  auto direct = [](const httplib::Request&, httplib::Response& res) { res.set_content("direct", "text/plain"); };
  TestServer v4(direct), v6(direct, "::1");
  ScopedEnvironment env({{"HTTP_PROXY", proxy.base()},
                         {"http_proxy", ""},
                         {"NO_PROXY", ""},
                         {"no_proxy", ""},
                         {"ALL_PROXY", ""},
                         {"all_proxy", ""}});
  const std::string p4 = std::to_string(v4.port()), p6 = std::to_string(v6.port());
  for (const std::string& hostPort :
       {"127.1:" + p4, "2130706433:" + p4, "0x7f.0.0.1:" + p4, "0177.0.1:" + p4, "0.0.0.0:" + p4, "0:" + p4,
        "localhost:" + p4, "LocalHost.:" + p4, "px.localhost:" + p4, "px.localhost.:" + p4, "[::1]:" + p6, "[::]:" + p6,
        "[0:0::1]:" + p6, "[::ffff:127.0.0.1]:" + p4}) {
    SCOPED_TRACE(hostPort);
    auto result = send(makeRequest("PUT", "http://admin:pw@" + hostPort + "/x", {{"Authorization", "tok"}}, "null"));
    ASSERT_TRUE(result) << errorOf(result);
    EXPECT_EQ(result.value().body, "direct");
  }
  EXPECT_TRUE(proxy.seen().empty());
}

TEST(SendTest, ProxyVariablesDecideTheRoute) {
  TestServer proxy([](const httplib::Request&, httplib::Response& res) { res.set_content("via", "text/plain"); });
  // Upper case wins for NO_PROXY here, so the lower-case entry must not
  // send the request direct (it would fail: the name does not resolve).
  ScopedEnvironment env({{"HTTP_PROXY", "127.0.0.1:" + std::to_string(proxy.port())},
                         {"http_proxy", ""},
                         {"NO_PROXY", "other.invalid"},
                         {"no_proxy", "px-test.invalid"},
                         {"ALL_PROXY", ""},
                         {"all_proxy", ""}});
  auto result = send(makeRequest("GET", "http://px-test.invalid/path?q=1"));
  ASSERT_TRUE(result) << errorOf(result);
  EXPECT_EQ(result.value().body, "via");
  ASSERT_EQ(proxy.seen().size(), 1u);
  EXPECT_EQ(proxy.seen()[0].target, "http://px-test.invalid/path?q=1");

  // Loopback goes direct even with a proxy set.
  TestServer direct([](const httplib::Request&, httplib::Response& res) { res.set_content("direct", "text/plain"); });
  auto local = send(makeRequest("GET", direct.base() + "/"));
  ASSERT_TRUE(local) << errorOf(local);
  EXPECT_EQ(local.value().body, "direct");
  EXPECT_EQ(proxy.seen().size(), 1u);
}

TEST(SendTest, CertificateFileReplacesTheStore) {
  TestServer server([](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  ScopedEnvironment env({{"SSL_CERT_FILE", "/nonexistent/px-ca.pem"}, {"SSL_CERT_DIR", ""}});
  auto result = send(makeRequest("GET", "https://127.0.0.1:" + std::to_string(server.port()) + "/"));
  ASSERT_FALSE(result);
  EXPECT_THAT(result.error().message, HasSubstr("/nonexistent/px-ca.pem"));
}

}  // namespace
}  // namespace http
