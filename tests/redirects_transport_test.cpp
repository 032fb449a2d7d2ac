// px against servers that fail or must not be trusted: refused and reset
// connections, short, corrupt, huge and empty bodies, silence, redirect loops
// and redirects to another host (neither the token nor the password follows
// them), untrusted TLS, header blocks cut off, tokens that cannot travel in a
// header, and the connections a run opens. Every failure ends in its reaction
// with exit status 1, prints no table and leaves the login file as it was.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "support/fake_server.h"
#include "support/px_runner.h"
#include "support/raw_server.h"

namespace {

using testsupport::AfterScript;
using testsupport::ProcessResult;
using testsupport::RawServer;
using testsupport::readFile;
using testsupport::sendAll;

constexpr char kToken[] = "fault-token-5d1c9e";
constexpr char kServersList[] = "<Servers><Server><displayname>Web</displayname></Server></Servers>";

// A rendered table has lines that begin with "+".
bool hasTable(const std::string& out) { return out.starts_with("+") || out.find("\n+") != std::string::npos; }

// The text after "<Method> "<url>": " of the transport-failure reaction, or
// a test failure when `out` is not that reaction for `method` on `relUrl`.
std::string transportReason(const std::string& out, const std::string& server, const std::string& method,
                            const std::string& relUrl) {
  const std::string head =
      "\nUnable to connect to server '" + server + "'.\n" + method + " \"" + server + "/ws/" + relUrl + "\": ";
  if (!out.starts_with(head) || !out.ends_with("\n\n")) {
    ADD_FAILURE() << "expected the reaction beginning\n" << head << "\ngot\n" << out;
    return "";
  }
  std::string reason = out.substr(head.size(), out.size() - head.size() - 2);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
  return reason;
}

bool containsAny(const std::string& text, const std::vector<std::string>& parts) {
  for (const auto& part : parts) {
    if (text.find(part) != std::string::npos) return true;
  }
  return false;
}

std::string responseHead(const std::string& extraHeaders, std::size_t contentLength) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n" + extraHeaders +
         "Content-Length: " + std::to_string(contentLength) + "\r\n\r\n";
}

class Faults : public testing::Test {
 protected:
  std::string loginFile() const { return home_.path() + "/.plexaro"; }

  // Writes the session of a login to `root` ("http://127.0.0.1:<port>")
  // with path /Halvorin; the server text of the reactions is then
  // root + "/Halvorin".
  void logInTo(const std::string& root, const std::string& tokenJson = kToken) {
    std::string scheme = root.substr(0, root.find("://"));
    std::string host = root.substr(scheme.size() + 3);
    std::string file = testsupport::loginFileFor(host, "/Halvorin", tokenJson);
    file.replace(file.find("\"http\""), 6, "\"" + scheme + "\"");
    testsupport::writeFile(loginFile(), file);
    before_ = readFile(loginFile());
  }

  // Runs px; every fault ends with status 1, no table and the login file
  // untouched.
  ProcessResult runFaulty(const std::vector<std::string>& args) {
    ProcessResult r = testsupport::runPxWith({.home = home_.path(), .args = args});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_FALSE(hasTable(r.out)) << r.out;
    EXPECT_EQ(readFile(loginFile()), before_);
    return r;
  }

  testsupport::TempDir home_;
  std::string before_;
};

// Faults below HTTP, each written byte for byte by the server.
TEST_F(Faults, BrokenTransfers) {
  const std::string deployPath = "deployment/shop/runjob/deploy/web01/app/prod?packageName=rel-7";
  const struct {
    const char* name;
    RawServer::Script script;
    std::vector<std::string> args;
    std::string method, relUrl;
    std::vector<std::string> reasons;  // the reason holds one of these
  } cases[] = {
      {"reset before the headers",
       [](int, const std::string&) { return AfterScript::kReset; },
       {"listServers"},
       "Get",
       "server/list",
       {"Connection reset by peer", "Empty reply from server"}},
      {"reset in the middle of the body",
       [](int fd, const std::string&) {
         sendAll(fd, responseHead("", 100000) + "<Servers><Server>" + std::string(4000, 'x'));
         std::this_thread::sleep_for(std::chrono::milliseconds(200));
         return AfterScript::kReset;
       },
       {"deploy", "shop", "rel-7", "web01.app.prod"},
       "Put",
       deployPath,
       {"Connection reset by peer", "transfer closed with"}},
      {"Content-Length longer than the body",
       [](int fd, const std::string&) {
         sendAll(fd, responseHead("", 1000) + "<Servers/>");
         return AfterScript::kClose;
       },
       {"listServers"},
       "Get",
       "server/list",
       {"transfer closed with 990 bytes remaining to read"}},
      {"corrupt gzip body",
       [](int fd, const std::string&) {
         const std::string body =
             std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "this is not deflate data at all";
         sendAll(fd, responseHead("Content-Encoding: gzip\r\n", body.size()) + body);
         return AfterScript::kClose;
       },
       {"deploy", "shop", "rel-7", "web01.app.prod"},
       "Put",
       deployPath,
       {"unencoding"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawServer server(c.script);
    ASSERT_TRUE(server.start());
    logInTo(server.url());
    ProcessResult r = runFaulty(c.args);
    std::string reason = transportReason(r.out, server.url("/Halvorin"), c.method, c.relUrl);
    EXPECT_TRUE(containsAny(reason, c.reasons)) << reason;
    EXPECT_EQ(server.connections(), 1);
  }
}

TEST_F(Faults, ConnectionRefused) {
  testsupport::RefusingPort port;
  ASSERT_GT(port.port(), 0);
  const std::string root = "http://127.0.0.1:" + std::to_string(port.port());
  logInTo(root);
  ProcessResult r = runFaulty({"listServers"});
  std::string reason = transportReason(r.out, root + "/Halvorin", "Get", "server/list");
  EXPECT_TRUE(containsAny(reason, {"Couldn't connect to server", "Connection refused"})) << reason;
}

// The whole body is read into memory and given to the decoder, which must
// not take time growing with the square of a token's length: 200 MB of white
// space hold no element, 200 MB of text are no XML document.
TEST_F(Faults, HugeBodyIsReadAndRefused) {
  constexpr std::size_t kSize = std::size_t{200} << 20;
  for (const char filler : {' ', 'z'}) {
    SCOPED_TRACE(testing::PrintToString(filler));
    RawServer server([filler](int fd, const std::string&) {
      const std::string chunk(1 << 20, filler);
      if (!sendAll(fd, responseHead("", kSize))) return AfterScript::kClose;
      for (std::size_t sent = 0; sent < kSize && sendAll(fd, chunk); sent += chunk.size()) {
      }
      return AfterScript::kClose;
    });
    ASSERT_TRUE(server.start());
    logInTo(server.url());
    ProcessResult r = runFaulty({"listServers"});
    if (filler == ' ') {
      EXPECT_EQ(r.out, "\nEOF\n");
    } else {
      EXPECT_TRUE(r.out == "\nEOF\n" || (r.out.starts_with("\nXML syntax error on line 1: ") &&
                                         std::count(r.out.begin(), r.out.end(), '\n') == 2))
          << r.out;
    }
  }
}

// The test gives up on px after a few seconds: until then px has printed
// nothing but its first empty line, and the login file is untouched.
TEST_F(Faults, ServerThatNeverAnswers) {
  RawServer server([](int, const std::string&) { return AfterScript::kHold; });
  ASSERT_TRUE(server.start());
  const std::string url = server.url("/Halvorin");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"login", "--url", url, "--password", "pw"}, {"listServers"}}) {
    SCOPED_TRACE(args[0]);
    logInTo(server.url());
    const int before = server.connections();
    ProcessResult r = testsupport::runPxWith({.home = home_.path(), .args = args, .timeoutSeconds = 5});
    EXPECT_EQ(r.status, 128 + SIGKILL) << r.out;
    EXPECT_TRUE(r.out.empty() || r.out == "\n") << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(loginFile()), before_);
    EXPECT_EQ(server.connections(), before + 1);
  }
}

// A server that always redirects to itself: ten redirects are followed, the
// eleventh is refused.
TEST_F(Faults, RedirectLoop) {
  testsupport::FakeServer server;
  server.server().Get("/Halvorin/ws/server/list", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/Halvorin/ws/server/list", 302);
  });
  ASSERT_TRUE(server.start());
  logInTo(server.url());
  ProcessResult r = runFaulty({"listServers"});
  EXPECT_EQ(transportReason(r.out, server.url("/Halvorin"), "Get", "server/list"), "stopped after 10 redirects");
  EXPECT_EQ(server.requests().size(), 11u);
}

// A redirect to another host name (localhost in place of 127.0.0.1, same
// port) is followed without the token; one to the same host keeps it.
TEST_F(Faults, TokenStaysWithItsHostAcrossRedirects) {
  for (const std::string host : {"localhost", "127.0.0.1"}) {
    SCOPED_TRACE(host);
    const bool sameHost = host == "127.0.0.1";
    const std::string target = "http://" + host + ":";
    testsupport::FakeServer server;
    server.server().Get("/Halvorin/ws/server/list", [&](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(target + std::to_string(server.port()) + "/moved/server/list", 302);
    });
    server.server().Get("/moved/server/list", [](const httplib::Request& req, httplib::Response& res) {
      if (req.get_header_value("Authorization") != kToken) {
        res.status = 401;
        return;
      }
      res.set_content(kServersList, "application/xml");
    });
    ASSERT_TRUE(server.start());
    logInTo(server.url());
    ProcessResult r = testsupport::runPxWith({.home = home_.path(), .args = {"listServers"}});

    // Requests are recorded as they are answered, which on two connections
    // need not be the order in which they came.
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    auto moved =
        std::find_if(requests.begin(), requests.end(), [](const auto& q) { return q.path == "/moved/server/list"; });
    ASSERT_NE(moved, requests.end());
    EXPECT_EQ(moved->headers.find("Host")->second, host + ":" + std::to_string(server.port()));
    for (const auto& [name, value] : moved->headers) {
      EXPECT_EQ(value.find(kToken) != std::string::npos, sameHost && name == "Authorization") << name;
    }
    if (sameHost) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(hasTable(r.out)) << r.out;
    } else {
      EXPECT_EQ(r.out, "\nUnable to connect to server '" + server.url("/Halvorin") +
                           "'.\nServer returned response code 401: Unauthorized\n"
                           "Please, perform a new login before requesting any action.\n\n");
      EXPECT_EQ(r.status, 1);
    }
    EXPECT_EQ(readFile(loginFile()), before_);
  }
}

// An answer with an empty body is a document without any element.
TEST_F(Faults, EmptyBody) {
  testsupport::FakeServer server;
  server.server().Get("/Halvorin/ws/server/list",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("", "application/xml"); });
  ASSERT_TRUE(server.start());
  logInTo(server.url());
  EXPECT_EQ(runFaulty({"listServers"}).out, "\nEOF\n");
}

// A TLS server whose self-signed certificate nobody trusts.
TEST_F(Faults, UntrustedCertificate) {
  const testsupport::Certificate tls = testsupport::makeCertificate(home_.path(), "IP:127.0.0.1,DNS:localhost");
  ASSERT_EQ(tls.made.status, 0) << tls.made.err;

  httplib::SSLServer server(tls.cert.c_str(), tls.key.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/Halvorin/ws/server/list",
             [](const httplib::Request&, httplib::Response& res) { res.set_content(kServersList, "application/xml"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });
  const std::string root = "https://127.0.0.1:" + std::to_string(port);
  logInTo(root);
  ProcessResult r = runFaulty({"listServers"});
  std::string reason = transportReason(r.out, root + "/Halvorin", "Get", "server/list");
  EXPECT_NE(reason.find("SSL certificate problem: self"), std::string::npos) << reason;
  server.stop();
  thread.join();
}

// A token holding a line break or a NUL (escaped in the login file) is never
// put into a header: the request fails before anything is sent, with a text
// that names the header but not its value.
TEST_F(Faults, TokenThatCannotBeAHeader) {
  for (const std::string tokenJson :
       {"sekrit\\nX-Injected: 1", "sekrit\\r\\nX-Injected: 1", "sekrit\\u0000X-Injected"}) {
    SCOPED_TRACE(tokenJson);
    testsupport::FakeServer server;
    server.server().Get("/Halvorin/ws/server/list", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kServersList, "application/xml");
    });
    ASSERT_TRUE(server.start());
    logInTo(server.url(), tokenJson);
    ProcessResult r = runFaulty({"listServers", "--debug"});
    // The trace stops after its five request lines and the line of the
    // error; the reaction follows.
    std::string reaction;
    int traceLines = 0;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("[DEBUG] "))
        ++traceLines;
      else
        reaction += line + "\n";
    }
    EXPECT_EQ(traceLines, 6) << r.out;
    std::string reason = transportReason(reaction, server.url("/Halvorin"), "Get", "server/list");
    EXPECT_NE(reason.find("\"Authorization\""), std::string::npos) << reason;
    EXPECT_EQ(r.out.find("X-Injected"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("sekrit"), std::string::npos) << r.out;
    EXPECT_TRUE(server.requests().empty());
  }
}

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
