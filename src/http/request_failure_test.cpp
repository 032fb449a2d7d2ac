// Exchanges that fail and how they say so: header blocks cut off or
// contradicting themselves, bodies cut short, refused connections, and a
// deadline that bounds the whole exchange.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "http/request.h"
#include "http/test_requests.h"
#include "http/test_servers.h"

namespace http {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// A deadline bounds the whole exchange: a server that takes the request and
// never answers, and redirects that each come in time but together do not.
// Without a deadline the slow redirects are followed to their end.
TEST(SendTest, DeadlineBoundsTheWholeExchange) {
  using std::chrono::milliseconds;
  int silentPort = 0;
  const int silent = loopbackListener(silentPort);  // never accepts, never answers
  TestServer slow([](const httplib::Request& req, httplib::Response& res) {
    std::this_thread::sleep_for(milliseconds(300));
    if (req.path == "/first") {
      res.status = 302;
      res.set_header("Location", "/second");
      return;
    }
    res.set_content("late", "text/plain");
  });
  struct Case {
    std::string address;
    std::optional<milliseconds> budget;
    bool answered;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(silentPort) + "/list", milliseconds(400), false},
      {slow.base() + "/first", milliseconds(450), false},
      {slow.base() + "/first", std::nullopt, true},
      {slow.base() + "/second", milliseconds(2000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address + (c.budget ? " within " + std::to_string(c.budget->count()) + " ms" : ""));
    Request request = makeRequest("GET", c.address);
    const auto start = std::chrono::steady_clock::now();
    if (c.budget) request.deadline = start + *c.budget;
    auto result = send(request);
    const auto took = std::chrono::steady_clock::now() - start;
    if (c.answered) {
      ASSERT_TRUE(result) << errorOf(result);
      EXPECT_EQ(result.value().body, "late");
    } else {
      EXPECT_THAT(errorOf(result), HasSubstr("Get \""));
      EXPECT_LT(took, *c.budget + milliseconds(250));
    }
  }
  // A deadline already passed: nothing is sent.
  Request late = makeRequest("GET", slow.base() + "/second");
  late.deadline = std::chrono::steady_clock::now();
  const std::size_t before = slow.seen().size();
  EXPECT_EQ(errorOf(send(late)), "Get \"" + slow.base() + "/second\": time limit reached");
  EXPECT_EQ(slow.seen().size(), before);
  close(silent);
}

// A header block the connection cuts off before its blank line is no
// answer, and the length of the body must be one number.
TEST(SendTest, BrokenHeaderBlocksFail) {
  const std::string cut = "connection closed before the end of the response header";
  const std::string conflict = "conflicting Content-Length values \"9\" and \"10\" in the response";
  struct Case {
    std::string response, reason;  // reason "" = the answer "123456789" with status 200
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 9", cut},
      {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n", cut},
      {"HTTP/1.1 200 OK\r\n", cut},
      {"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 9\r\n", cut},
      {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\ncontent-length: 10\r\n\r\n123456789", conflict},
      {"HTTP/1.1 200 OK\r\nContent-Length: 9, 10\r\n\r\n123456789", conflict},
      {"HTTP/1.1 200 OK\r\nContent-Length: 9x\r\n\r\n123456789", "invalid Content-Length \"9x\" in the response"},
      {"HTTP/1.1 200 OK\r\nX-Big: " + std::string(1 << 20, 'b') + "\r\nContent-Length: 9\r\n\r\n123456789",
       "response header too large"},
      {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\nContent-Length: 09\r\n\r\n123456789", ""},
      {"HTTP/1.1 200 OK\r\nContent-Length: 9 , 9\r\n\r\n123456789", ""},
      {"HTTP/1.1 100 Continue\r\nContent-Length: 2\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n123456789", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.response.substr(0, 80));
    RawServer server(c.response);
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/x";
    auto result = send(makeRequest("GET", address));
    if (c.reason.empty()) {
      ASSERT_TRUE(result) << errorOf(result);
      EXPECT_EQ(result.value().status, 200);
      EXPECT_EQ(result.value().body, "123456789");
    } else {
      EXPECT_EQ(errorOf(result), "Get \"" + address + "\": " + c.reason);
    }
  }
}

TEST(SendTest, RefusedConnectionNamesAddressAndMasksPassword) {
  // A bound socket that does not listen refuses connections to its port.
  int holder = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(holder, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));

  auto result = send(makeRequest("POST", "http://admin:hunter2@127.0.0.1:" + port + "/ws/x?a=1"));
  close(holder);
  ASSERT_FALSE(result);
  EXPECT_THAT(result.error().message, MatchesRegex("Post \"http://admin:\\*{8}@127\\.0\\.0\\.1:" + port +
                                                   "/ws/x\\?a=1\": Failed to connect to 127\\.0\\.0\\.1 port " + port +
                                                   " after [0-9]+ ms: Couldn't connect to server"));
}

TEST(SendTest, ConnectionClosedMidBodyFails) {
  TestServer server([](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
      sink.write("0123456789", 10);
      return false;  // closes the connection 90 bytes short
    });
  });
  auto result = send(makeRequest("GET", server.base() + "/short"));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message,
            "Get \"" + server.base() + "/short\": transfer closed with 90 bytes remaining to read");
}

}  // namespace
}  // namespace http
