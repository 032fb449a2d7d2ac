// Redirects followed by hand: the method and body by status, the loop
// limit, credentials kept to the first host, and the redirects refused
// because they would carry the body away or leave https.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <string>

#include "http/request.h"
#include "http/test_requests.h"
#include "http/test_servers.h"

namespace http {
namespace {

TEST(SendTest, RedirectsFollowStatusRules) {
  struct Case {
    int status;
    const char* method;
    const char* finalMethod;
    const char* finalBody;
  };
  const Case cases[] = {
      {301, "PUT", "GET", ""}, {302, "POST", "GET", ""},    {303, "PUT", "GET", ""},
      {303, "GET", "GET", ""}, {307, "PUT", "PUT", "null"}, {308, "POST", "POST", "null"},
  };
  for (const auto& c : cases) {
    TestServer server([&](const httplib::Request& req, httplib::Response& res) {
      if (req.path == "/from") {
        res.status = c.status;
        res.set_header("Location", "/to?x=1");
        return;
      }
      res.set_content("arrived", "text/plain");
    });
    auto result = send(makeRequest(c.method, server.base() + "/from",
                                   {{"Content-Type", "text/xml"}, {"Authorization", "tok"}}, "null"));
    ASSERT_TRUE(result) << c.status << " " << c.method << ": " << errorOf(result);
    EXPECT_EQ(result.value().status, 200);
    EXPECT_EQ(result.value().body, "arrived");
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u) << c.status << " " << c.method;
    const Seen& last = seen[1];
    std::string label = std::to_string(c.status) + " " + c.method;
    EXPECT_EQ(last.target, "/to?x=1") << label;
    EXPECT_EQ(last.method, c.finalMethod) << label;
    EXPECT_EQ(last.body, c.finalBody) << label;
    EXPECT_EQ(last.has("Content-Length"), *c.finalBody != '\0') << label;
    EXPECT_EQ(last.header("Content-Type"), "text/xml") << label;
    EXPECT_EQ(last.header("Authorization"), "tok") << label;
  }
}

TEST(SendTest, RedirectLoopStopsAfterTen) {
  TestServer server([](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "/loop");
  });
  auto result = send(makeRequest("GET", server.base() + "/loop"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Get \"" + server.base() + "/loop\": stopped after 10 redirects");
  EXPECT_EQ(server.seen().size(), 11u);
}

TEST(SendTest, CredentialsStayWithTheFirstHost) {
  int port = 0;
  TestServer server([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/jump") {
      res.status = 302;
      res.set_header("Location", "http://localhost:" + std::to_string(port) + "/landed");
      return;
    }
    res.set_content("ok", "text/plain");
  });
  port = server.port();
  auto result = send(makeRequest("PUT", server.base() + "/jump",
                                 {{"Authorization", "tok"}, {"Cookie", "a=1"}, {"X-Keep", "yes"}}, "null"));
  ASSERT_TRUE(result) << errorOf(result);
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("Authorization"), "tok");
  EXPECT_EQ(seen[1].target, "/landed");
  EXPECT_EQ(seen[1].header("Host"), "localhost:" + std::to_string(port));
  EXPECT_FALSE(seen[1].has("Authorization"));
  EXPECT_FALSE(seen[1].has("Cookie"));
  EXPECT_EQ(seen[1].header("X-Keep"), "yes");
  EXPECT_EQ(seen[1].method, "GET");
}

// A 307 or 308 repeats the body (the password of a token request): it is
// followed within its origin and from http to https on the same host, and
// refused towards any other host or port. A redirect from https to http is
// refused whatever its status. A refused one reaches nothing.
TEST(SendTest, RedirectsThatWouldCarryTheBodyAwayAreRefused) {
  ScopedEnvironment env({{"SSL_CERT_FILE", testCertificate().cert}, {"SSL_CERT_DIR", ""}});
  auto landing = [](const httplib::Request&, httplib::Response& res) { res.set_content("landed", "text/plain"); };
  TestServer plain(landing), plainOtherHost(landing, "127.0.0.2"), tls(landing, "127.0.0.1", Tls::kOn),
      tlsOtherHost(landing, "127.0.0.2", Tls::kOn);
  const std::string toOtherHost = "redirect to another host refused";
  const std::string toHttp = "redirect from https to http refused";
  struct Case {
    Tls from;
    int status;
    const TestServer* to;  // null: the redirecting server itself
    std::string userinfo;  // put into the Location URL
    std::string refusal;   // "" when followed
  };
  const Case cases[] = {
      {Tls::kOff, 307, &plainOtherHost, "", toOtherHost},
      {Tls::kOff, 308, &plain, "", toOtherHost},  // same host, other port
      {Tls::kOff, 307, &plainOtherHost, "admin:hunter2@", toOtherHost},
      {Tls::kOn, 307, &plainOtherHost, "", toOtherHost},
      {Tls::kOn, 308, &tlsOtherHost, "", toOtherHost},
      {Tls::kOn, 308, &tls, "", toOtherHost},
      {Tls::kOn, 302, &plain, "", toHttp},
      {Tls::kOn, 303, &plainOtherHost, "", toHttp},
      {Tls::kOn, 301, &plain, "admin:hunter2@", toHttp},
      {Tls::kOn, 307, nullptr, "", ""},
      {Tls::kOff, 308, nullptr, "", ""},
      {Tls::kOff, 307, &tls, "", ""},
      {Tls::kOff, 308, &tls, "", ""},
      {Tls::kOff, 302, &plainOtherHost, "", ""},
      {Tls::kOn, 303, &tlsOtherHost, "", ""},
  };
  for (const Case& c : cases) {
    std::string target;
    TestServer from(
        [&](const httplib::Request& req, httplib::Response& res) {
          if (req.path != "/jump") return landing(req, res);
          res.status = c.status;
          res.set_header("Location", target);
        },
        "127.0.0.1", c.from);
    const TestServer& to = c.to == nullptr ? from : *c.to;
    const std::string toBase = to.base();
    target = toBase.substr(0, toBase.find("//") + 2) + c.userinfo + toBase.substr(toBase.find("//") + 2) + "/landed";
    SCOPED_TRACE(std::to_string(c.status) + " from " + from.base() + " to " + target);
    auto landings = [&to] {
      auto seen = to.seen();
      return std::count_if(seen.begin(), seen.end(), [](const Seen& s) { return s.target == "/landed"; });
    };
    const auto before = landings();

    auto result = send(makeRequest("POST", from.base() + "/jump", {{"Content-Type", "text/plain"}}, "pw-7f3e"));
    if (c.refusal.empty()) {
      ASSERT_TRUE(result) << errorOf(result);
      EXPECT_EQ(result.value().body, "landed");
      ASSERT_EQ(landings(), before + 1);
      EXPECT_EQ(to.seen().back().body, c.status >= 307 ? "pw-7f3e" : "");
      continue;
    }
    ASSERT_FALSE(result);
    std::string shown = target;
    if (!c.userinfo.empty()) shown.replace(shown.find("hunter2"), 7, "********");
    EXPECT_EQ(result.error().message, "Post \"" + from.base() + "/jump\": " + c.refusal + ": \"" + shown + "\"");
    EXPECT_EQ(landings(), before);
  }
}

TEST(SendTest, RedirectToOtherSchemeFails) {
  TestServer server([](const httplib::Request&, httplib::Response& res) {
    res.status = 301;
    res.set_header("Location", "ftp://files.invalid/x");
  });
  auto result = send(makeRequest("PUT", server.base() + "/from", {}, "null"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Put \"ftp://files.invalid/x\": unsupported protocol scheme \"ftp\"");
}

}  // namespace
}  // namespace http
