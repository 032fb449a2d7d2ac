// A session's connections: kept between exchanges over http and https,
// replaced when the server closed them, a request sent again only when it
// is safe to repeat, and the handshake limit on the new connection.
#include "http/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "http/test_requests.h"
#include "http/test_servers.h"

namespace http {
namespace {

using ::testing::MatchesRegex;

// The exchanges of one session go out on one connection per server, over
// http and https, redirects included; a server that closes its connection
// after an answer gets a new one for the next request.
TEST(SessionTest, RequestsShareTheConnection) {
  ScopedEnvironment env({{"SSL_CERT_FILE", testCertificate().cert}, {"SSL_CERT_DIR", ""}});
  for (Tls tls : {Tls::kOff, Tls::kOn}) {
    TestServer server(
        [](const httplib::Request& req, httplib::Response& res) {
          if (req.path == "/moved") {
            res.status = 307;
            res.set_header("Location", "/landed");
            return;
          }
          res.set_content("ok " + req.path, "text/plain");
        },
        "127.0.0.1", tls);
    SCOPED_TRACE(server.base());
    Session session;
    // The test server leaves the body of a GET unread, so the GET has none.
    for (const auto& [method, body] : {std::pair{"POST", "null"}, std::pair{"GET", ""}}) {
      auto result = session.send(makeRequest(method, server.base() + "/moved", {}, body));
      ASSERT_TRUE(result) << method << ": " << errorOf(result);
      EXPECT_EQ(result.value().body, "ok /landed") << method;
    }
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 4u);
    for (const Seen& s : seen) EXPECT_EQ(s.clientPort, seen[0].clientPort) << s.method << " " << s.target;
  }
}

// A POST after a server closed the connection it answered on goes out once,
// on a new connection.
TEST(SessionTest, ClosedConnectionIsReplaced) {
  RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
  Session session;
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  int sent = 0;
  for (const char* method : {"GET", "POST", "POST"}) {
    // The server has closed the connection of the previous answer.
    while (server.closed() < sent) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto result = session.send(makeRequest(method, base + "/", {}, "null"));
    ASSERT_TRUE(result) << method << ": " << errorOf(result);
    EXPECT_EQ(result.value().body, "ok");
    ++sent;
  }
  EXPECT_EQ(server.requests().size(), 3u);
}

// A kept connection that the server closes unanswered when the next request
// comes: a GET goes out once more on a new connection; a request that is not
// safe to repeat is not sent again and fails.
TEST(SessionTest, UnansweredRequestOnKeptConnection) {
  struct Case {
    const char* method;
    std::vector<std::pair<int, std::string>> received;  // connection, request line
    std::string error;                                  // after the method word; "" when answered
  };
  const std::string notAgain = "kept connection closed before an answer came; the request is not sent again";
  const Case cases[] = {
      {"GET", {{0, "GET /first HTTP/1.1"}, {0, "GET /second HTTP/1.1"}, {1, "GET /second HTTP/1.1"}}, ""},
      {"POST", {{0, "GET /first HTTP/1.1"}, {0, "POST /second HTTP/1.1"}}, notAgain},
      {"PUT", {{0, "GET /first HTTP/1.1"}, {0, "PUT /second HTTP/1.1"}}, notAgain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    DroppingServer server;
    Session session;
    auto first = session.send(makeRequest("GET", server.base() + "/first"));
    ASSERT_TRUE(first) << errorOf(first);
    EXPECT_EQ(first.value().body, "first");
    auto second = session.send(makeRequest(c.method, server.base() + "/second", {}, "null"));
    if (c.error.empty()) {
      ASSERT_TRUE(second) << errorOf(second);
      EXPECT_EQ(second.value().body, "again");
    } else {
      EXPECT_THAT(errorOf(second), MatchesRegex("[A-Z][a-z]+ \"" + server.base() + "/second\": " + c.error));
    }
    EXPECT_EQ(server.requests(), c.received);
  }
}

// A GET sent again after its kept connection closed unanswered meets a new
// connection whose TLS handshake never ends: the handshake limit holds for
// that connection too.
TEST(SessionTest, HandshakeLimitHoldsOnTheNewConnection) {
  ScopedEnvironment env({{"SSL_CERT_FILE", testCertificate().cert}, {"SSL_CERT_DIR", ""}});
  TestServer server([](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); },
                    "127.0.0.1", Tls::kOn);
  DroppingRelay relay(server.port());
  const std::string base = "https://127.0.0.1:" + std::to_string(relay.port());
  Session session;
  auto first = session.send(makeRequest("GET", base + "/first"));
  ASSERT_TRUE(first) << errorOf(first);
  relay.dropOnNextRequest();
  const auto start = std::chrono::steady_clock::now();
  auto second = session.send(makeRequest("GET", base + "/second"));
  EXPECT_EQ(errorOf(second), "Get \"" + base + "/second\": TLS handshake timeout");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace http
