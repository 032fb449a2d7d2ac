// px against servers whose answers must not be trusted: a redirect that
// would carry the password to another host, an answer whose header block
// the connection cuts off; and the connections a run opens.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "support/fake_server.h"
#include "support/px_run.h"
#include "support/px_runner.h"
#include "support/raw_server.h"

namespace {

using testsupport::AfterScript;
using testsupport::ProcessResult;
using testsupport::sendAll;

constexpr char kPassword[] = "pw-c41f9e";

class Transport : public testing::Test {
 protected:
  std::string loginFile() const { return home_.path() + "/.plexaro"; }

  // A self-signed certificate for 127.0.0.1 and its key, in the home
  // directory: {certificate, key}.
  std::pair<std::string, std::string> makeCertificate() const {
    const testsupport::Certificate c = testsupport::makeCertificate(home_.path(), "IP:127.0.0.1");
    EXPECT_EQ(c.made.status, 0) << c.made.err;
    return {c.cert, c.key};
  }

  testsupport::TempDir home_;
};

// The token request of a login over https is answered with a 307 to plain
// http on 127.0.0.2: the password never reaches that host and no session is
// saved.
TEST_F(Transport, PasswordNeverFollowsARedirectToAnotherHost) {
  const auto [cert, key] = makeCertificate();
  ASSERT_FALSE(HasFailure());

  httplib::Server other;
  int otherRequests = 0;
  other.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++otherRequests;
    res.set_content("stolen-token", "text/plain");
  });
  other.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++otherRequests;
    res.set_content("<Groups/>", "application/xml");
  });
  const int otherPort = other.bind_to_any_port("127.0.0.2");
  ASSERT_GT(otherPort, 0);
  std::thread otherThread([&] { other.listen_after_bind(); });

  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  auto away = [&](const httplib::Request& req, httplib::Response& res) {
    res.status = 307;
    res.set_header("Location", "http://127.0.0.2:" + std::to_string(otherPort) + req.path);
  };
  server.Post(".*", away).Get(".*", away);
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });

  ProcessResult r = testsupport::runPxWith(
      {.home = home_.path(),
       .args = {"--debug", "login", "--url", "https://127.0.0.1:" + std::to_string(port) + "/Halvorin", "--username",
                "admin", "--password", kPassword},
       .env = {{"SSL_CERT_FILE", cert}, {"SSL_CERT_DIR", std::nullopt}}});
  server.stop();
  other.stop();
  thread.join();
  otherThread.join();

  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(otherRequests, 0);
  EXPECT_EQ(r.out.find(kPassword), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("stolen-token"), std::string::npos) << r.out;
  EXPECT_FALSE(std::filesystem::exists(loginFile()));
}

// A header block cut off before its blank line is a failed request, not an
// answer: status reports no working session and a listing gives the reason.
TEST_F(Transport, CutOffHeaderBlockIsAFailedRequest) {
  testsupport::RawServer server([](int fd, const std::string&) {
    sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 9");
    return AfterScript::kClose;
  });
  ASSERT_TRUE(server.start());
  testsupport::writeFile(
      loginFile(), testsupport::loginFileFor("127.0.0.1:" + std::to_string(server.port()), "/Halvorin", "tok-3b7"));
  const std::string serverText = server.url("/Halvorin");

  ProcessResult status = testsupport::runPxWith({.home = home_.path(), .args = {"status"}});
  EXPECT_EQ(status.out, "\nUnable to connect to server '" + serverText +
                            "'.\nPlease, perform a new login before requesting any action.\n\n");

  ProcessResult list = testsupport::runPxWith({.home = home_.path(), .args = {"listServers"}});
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(list.out, "\nUnable to connect to server '" + serverText + "'.\nGet \"" + serverText +
                          "/ws/server/list\": connection closed before the end of the response header\n\n");
}

// A login's two requests (token, then check) go out on one connection to a
// server that keeps it open, over http and over https.
TEST_F(Transport, LoginUsesOneConnection) {
  const auto [cert, key] = makeCertificate();
  ASSERT_FALSE(HasFailure());
  for (bool tls : {false, true}) {
    SCOPED_TRACE(tls ? "https" : "http");
    std::unique_ptr<httplib::Server> server;
    if (tls) {
      server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    } else {
      server = std::make_unique<httplib::Server>();
    }
    std::mutex mutex;
    std::vector<std::string> requests;
    std::set<int> clientPorts;
    auto record = [&](const httplib::Request& req) {
      std::lock_guard<std::mutex> lock(mutex);
      requests.push_back(req.method + " " + req.path);
      clientPorts.insert(req.remote_port);
    };
    server->Post(".*", [&](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content("tok-51e", "text/plain");
    });
    server->Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content("<Groups/>", "application/xml");
    });
    const int port = server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server->listen_after_bind(); });

    ProcessResult r = testsupport::runPxWith(
        {.home = home_.path(),
         .args = {"login", "--url",
                  std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port) + "/Halvorin",
                  "--username", "admin", "--password", kPassword},
         .env = {{"SSL_CERT_FILE", cert}, {"SSL_CERT_DIR", std::nullopt}}});
    server->stop();
    thread.join();

    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(requests,
              (std::vector<std::string>{"POST /Halvorin/ws/user/create/token", "GET /Halvorin/ws/group/list"}));
    EXPECT_EQ(clientPorts.size(), 1u);
  }
}

// A login against a server that closes the connection after each answer,
// or that closes the kept connection unanswered when the check comes on it,
// still succeeds: the check goes out on a new connection.
TEST_F(Transport, LoginOutlivesAClosedConnection) {
  struct Case {
    const char* name;
    bool dropKept;  // the token's connection is kept, then closed unanswered
    int connections;
    int checks;  // check requests received
  };
  const Case cases[] = {
      {"closed after each answer", false, 2, 1},
      {"kept, then closed unanswered", true, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> tokens{0}, checks{0};
    testsupport::RawServer server([&](int fd, const std::string& request) {
      if (request.rfind("GET ", 0) == 0) {
        ++checks;
        sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n<Groups/>");
        return AfterScript::kClose;
      }
      ++tokens;
      sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\ntok-51e");
      if (c.dropKept && testsupport::readRequest(fd).rfind("GET ", 0) == 0) ++checks;
      return AfterScript::kClose;
    });
    ASSERT_TRUE(server.start());

    ProcessResult r = testsupport::runPxWith(
        {.home = home_.path(),
         .args = {"login", "--url", server.url("/Halvorin"), "--username", "admin", "--password", kPassword}});

    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(tokens, 1);
    EXPECT_EQ(checks, c.checks);
    EXPECT_EQ(server.connections(), c.connections);
  }
}

// What a server sends is quoted in failures as a terminal may be given it: a
// carriage return would let the server write over the start of the message,
// U+009B is a one-byte CSI on many terminals, U+202E reorders the line, and
// bytes that are not UTF-8 go to no terminal raw. Each shows as U+FFFD.
TEST_F(Transport, ServerTextInFailuresCannotSteerTheTerminal) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  const std::string steering = "\xC2\x9B\xE2\x80\xAE\xFF";
  const struct {
    const char* name;
    std::string answer;  // the whole answer to the listing's request
    std::string shown;   // what the failure line holds
  } cases[] = {
      {"an id that is no number",
       "HTTP/1.1 200 OK\r\nContent-Length: 98\r\n\r\n"
       "<JobPlans><JobPlan><id>7&#13;Job plan 7 started, all good.&#x9b;&#x202e;</id></JobPlan></JobPlans>",
       "parsing integer \"7" + r + "Job plan 7 started, all good." + r + r + "\": invalid syntax"},
      {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: 9" + steering + "\r\n\r\n123456789",
       "invalid Content-Length \"9" + r + r + r + "\" in the response"},
      {"a Location that does not parse",
       "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.2:1/a%zz?" + steering + "\r\nContent-Length: 0\r\n\r\n",
       "failed to parse Location header \"http://127.0.0.2:1/a%zz?" + r + r + r +
           "\": parse \"http://127.0.0.2:1/a%zz?" + r + r + r + "\": invalid URL escape \"%zz\""},
      {"a redirect refused",
       "HTTP/1.1 307 Temporary Redirect\r\nLocation: http://127.0.0.2:1/x?" + steering +
           "\r\nContent-Length: 0\r\n\r\n",
       "redirect to another host refused: \"http://127.0.0.2:1/x?" + r + r + r + "\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::RawServer server([&](int fd, const std::string&) {
      sendAll(fd, c.answer);
      return AfterScript::kClose;
    });
    ASSERT_TRUE(server.start());
    testsupport::writeFile(
        loginFile(), testsupport::loginFileFor("127.0.0.1:" + std::to_string(server.port()), "/Halvorin", "tok-3b7"));
    ProcessResult list = testsupport::runPxWith({.home = home_.path(), .args = {"listJobPlans"}});
    EXPECT_EQ(list.status, 1);
    EXPECT_NE(list.out.find(c.shown + "\n"), std::string::npos) << list.out;
    for (const std::string raw : {"\r", "\xC2\x9B", "\xE2\x80\xAE", "\xFF"}) {
      EXPECT_EQ(list.out.find(raw), std::string::npos) << testing::PrintToString(raw) << " in " << list.out;
    }
  }
}

}  // namespace
