// The request as it goes out: its line, headers and body as built, nothing
// added; and what is refused before anything is sent (bad methods, header
// values, schemes and hosts).
#include "http/request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "http/test_requests.h"
#include "http/test_servers.h"
#include "url/escape.h"

namespace http {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

bool libcurlMapped() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("libcurl.so.4") != std::string::npos;
}

// Needs a process that has sent nothing yet: ctest runs each case alone.
TEST(SendTest, LibcurlLoadsAtFirstSend) {
  EXPECT_FALSE(libcurlMapped());
  static_cast<void>(send(makeRequest("GET", "http://127.0.0.1:1/")));
  EXPECT_TRUE(libcurlMapped());
}

TEST(SendTest, RequestArrivesAsBuilt) {
  RawServer server("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\nboom");
  const std::string address = "http://user:pw@127.0.0.1:" + std::to_string(server.port()) +
                              "/base//ws/project/A%20B/list?packageName=rel-7&item=@@PORT@@=8080#top";
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
    Request request = makeRequest(
        method, address, {{"Content-Type", "text/xml"}, {"Authorization", "tok-123"}, {"X-Empty", ""}}, "null");
    request.userAgent = "px-test/1.0";
    auto result = send(request);
    ASSERT_TRUE(result) << method << ": " << errorOf(result);
    EXPECT_EQ(result.value().status, 500);
    EXPECT_EQ(result.value().body, "boom");

    auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    const std::string& raw = requests.back();
    const std::string head = raw.substr(0, raw.find("\r\n\r\n") + 2);
    EXPECT_EQ(raw.substr(0, raw.find("\r\n")),
              std::string(method) + " /base//ws/project/A%20B/list?packageName=rel-7&item=@@PORT@@=8080 HTTP/1.1");
    for (const char* line : {"\r\nContent-Length: 4\r\n", "\r\nContent-Type: text/xml\r\n",
                             "\r\nAuthorization: tok-123\r\n", "\r\nUser-Agent: px-test/1.0\r\n", "\r\nX-Empty:"}) {
      EXPECT_THAT(head, HasSubstr(line)) << method;
    }
    EXPECT_EQ(raw.substr(head.size()), "\r\nnull") << method;
    EXPECT_EQ(head.find("Authorization"), head.rfind("Authorization")) << "a second Authorization line";
    EXPECT_THAT(head, Not(HasSubstr("Expect")));
  }
  EXPECT_EQ(server.requests().size(), 4u);
}

TEST(SendTest, AddsNoCredentialsOrFormType) {
  TestServer server([](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  auto address = "http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/p";
  auto result = send(makeRequest("PUT", address, {}, "null"));
  ASSERT_TRUE(result) << errorOf(result);
  ASSERT_EQ(server.seen().size(), 1u);
  const Seen got = server.seen()[0];
  EXPECT_FALSE(got.has("Authorization"));
  EXPECT_FALSE(got.has("Content-Type"));
  EXPECT_FALSE(got.has("User-Agent"));
  EXPECT_EQ(got.body, "null");
}

TEST(SendTest, RefusedBeforeSending) {
  // Nothing here reaches the server.
  using namespace std::string_literals;
  TestServer server([](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  const std::string target = server.base() + "/x";
  struct Case {
    std::string method, address;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string userAgent, expected;
  };
  const Case cases[] = {
      {"GET",
       target,
       {{"Authorization", "secret\r\nX-Injected: 1"}},
       "",
       "Get \"" + target + "\": invalid value for header \"Authorization\""},
      {"PUT",
       target,
       {{"Content-Type", "text/xml"}, {"Authorization", "sec\0ret"s}},
       "",
       "Put \"" + target + "\": invalid value for header \"Authorization\""},
      {"POST", target, {{"Bad Name", "v"}}, "", "Post \"" + target + "\": invalid header field name \"Bad Name\""},
      {"GET", target, {}, "agent\n", "Get \"" + target + "\": invalid value for header \"User-Agent\""},
      {"GE T", target, {}, "", "Ge t \"" + target + "\": invalid method \"GE T\""},
      {"GET", "ftp://127.0.0.1/x", {}, "", "Get \"ftp://127.0.0.1/x\": unsupported protocol scheme \"ftp\""},
      {"GET", "/only/a/path", {}, "", "Get \"/only/a/path\": unsupported protocol scheme \"\""},
      // libcurl's own refusal, which it gives without a reason of its own.
      {"GET", target + "?a b", {}, "", "Get \"" + target + "?a b\": URL rejected: Bad query"},
  };
  for (const auto& c : cases) {
    Request request = makeRequest(c.method, c.address, c.headers, "null");
    request.userAgent = c.userAgent;
    auto result = send(request);
    ASSERT_FALSE(result) << c.expected;
    EXPECT_EQ(result.error().message, c.expected);
    EXPECT_THAT(result.error().message, Not(HasSubstr("secret")));
    EXPECT_THAT(result.error().message, Not(HasSubstr("sec\\x00ret")));
  }
  EXPECT_TRUE(server.seen().empty());
}

// A URL record made by hand (a login file holds its parts) can hold a host that a parsed URL
// never does; one that would end early in the URL sent, and so change where the request goes,
// is refused before anything is sent.
TEST(SendTest, HostThatWouldEndEarlyIsRefused) {
  TestServer server([](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  const std::string hostPort = server.base().substr(server.base().find("//") + 2);
  for (const std::string& host : {hostPort + "/other?", hostPort + "#x", "user@" + hostPort, hostPort + "\\x",
                                  hostPort + " ", std::string("a\tb")}) {
    SCOPED_TRACE(host);
    Request request = makeRequest("GET", server.base() + "/x");
    request.url.Host = host;
    auto result = send(request);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message,
              "Get " + url::quote(url::toString(request.url)) + ": invalid host " + url::quote(host));
  }
  EXPECT_TRUE(server.seen().empty());
}

}  // namespace
}  // namespace http
