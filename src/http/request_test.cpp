// Exchanges against small servers on 127.0.0.1.
#include "http/request.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "http/session.h"
#include "url/escape.h"

namespace http {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// What a test server saw of one request.
struct Seen {
  std::string method, target, body;
  httplib::Headers headers;
  int clientPort = 0;  // tells the connections apart

  bool has(const std::string& name) const { return headers.count(name) > 0; }
  std::string header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
  }
};

// A key and a self-signed certificate for 127.0.0.1, 127.0.0.2 and localhost,
// made once per test process.
struct TestCertificate {
  std::string directory, cert, key;
};

const TestCertificate& testCertificate() {
  static const TestCertificate made = [] {
    char pattern[] = "/tmp/px-http-test-XXXXXX";
    TestCertificate c;
    c.directory = mkdtemp(pattern);
    c.cert = c.directory + "/cert.pem";
    c.key = c.directory + "/key.pem";
    const std::string command =
        "/usr/bin/openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + c.key +
        " -out " + c.cert + " -days 2 -subj /CN=127.0.0.1 -addext " +
        "subjectAltName=IP:127.0.0.1,IP:127.0.0.2,DNS:localhost 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return c;
  }();
  return made;
}

enum class Tls { kOff, kOn };

// An HTTP server (or with Tls::kOn an HTTPS one with testCertificate()) on a
// loopback address, on a port of its own, that records every request and
// answers it with the handler.
class TestServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit TestServer(Handler handler, std::string host = "127.0.0.1", Tls tls = Tls::kOff)
      : handler_(std::move(handler)),
        host_(std::move(host)),
        scheme_(tls == Tls::kOn ? "https" : "http"),
        server_(tls == Tls::kOn ? std::make_unique<httplib::SSLServer>(testCertificate().cert.c_str(),
                                                                       testCertificate().key.c_str())
                                : std::make_unique<httplib::Server>()) {
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back({req.method, req.target, req.body, req.headers, req.remote_port});
      }
      handler_(req, res);
    };
    server_->Get(".*", record).Post(".*", record).Put(".*", record).Delete(".*", record);
    port_ = server_->bind_to_any_port(host_);
    EXPECT_GT(port_, 0) << host_;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing until the accept loop runs.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestServer() {
    server_->stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string base() const {
    const bool v6 = host_.find(':') != std::string::npos;
    return scheme_ + "://" + (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
  }
  std::vector<Seen> seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  Handler handler_;
  std::string host_, scheme_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
};

// A listening socket on 127.0.0.1 and a port of its own.
int loopbackListener(int& port) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(listen(listener, 8), 0);
  EXPECT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  port = ntohs(address.sin_port);
  return listener;
}

// The head up to the empty line, then as many bytes as Content-Length says.
std::string readRawRequest(int connection) {
  std::string data;
  char buffer[65536];
  std::size_t wanted = std::string::npos;
  while (wanted == std::string::npos || data.size() < wanted) {
    ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
    std::size_t end = data.find("\r\n\r\n");
    if (wanted == std::string::npos && end != std::string::npos) {
      std::size_t at = data.find("\r\nContent-Length: ");
      std::size_t bodySize = at < end ? std::stoul(data.substr(at + 18)) : 0;
      wanted = end + 4 + bodySize;
    }
  }
  return data;
}

// A server that reads each connection's one request as raw bytes and
// answers it with a fixed response; it shows what a parsing server would
// hide (a GET body, an empty header, the exact request line).
class RawServer {
 public:
  explicit RawServer(std::string response) : response_(std::move(response)) {
    listener_ = loopbackListener(port_);
    thread_ = std::thread([this] { serve(); });
  }
  ~RawServer() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }

  int port() const { return port_; }
  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // Connections answered and closed so far.
  int closed() const { return closed_; }

 private:
  void serve() {
    for (;;) {
      int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      std::string request = readRawRequest(connection);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(request);
      }
      ::send(connection, response_.data(), response_.size(), MSG_NOSIGNAL);
      close(connection);
      ++closed_;
    }
  }

  std::string response_;
  std::atomic<int> closed_{0};
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

// A server that answers the first request of its first connection and keeps
// that connection open, then closes it unanswered when the next request
// comes on it, as a server whose idle time ran out just as the request was
// on its way. Every later connection gets one answer, "again", and is closed.
class DroppingServer {
 public:
  DroppingServer() {
    listener_ = loopbackListener(port_);
    thread_ = std::thread([this] { serve(); });
  }
  ~DroppingServer() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The request line of each request received, and the connection it came on
  // (a connection that brought no request is left out).
  std::vector<std::pair<int, std::string>> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void serve() {
    for (int index = 0;; ++index) {
      int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      record(index, readRawRequest(connection));
      if (index == 0) {
        answer(connection, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfirst");
        record(index, readRawRequest(connection));
      } else {
        answer(connection, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nagain");
      }
      close(connection);
    }
  }
  static void answer(int connection, std::string_view bytes) {
    ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  void record(int index, const std::string& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!request.empty()) requests_.emplace_back(index, request.substr(0, request.find("\r\n")));
  }

  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::pair<int, std::string>> requests_;
};

// Passes its first connection on to a server on `targetPort` until told to
// drop it: the client's next bytes then close it unanswered. Every later
// connection is taken and left silent, as by a server that never completes
// a TLS handshake.
class DroppingRelay {
 public:
  explicit DroppingRelay(int targetPort) : target_(targetPort) {
    listener_ = loopbackListener(port_);
    thread_ = std::thread([this] { serve(); });
  }
  ~DroppingRelay() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
    for (int fd : held_) close(fd);
  }

  int port() const { return port_; }
  void dropOnNextRequest() { drop_ = true; }

 private:
  void serve() {
    int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    int upstream = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(target_));
    if (connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) pump(client, upstream);
    close(client);
    close(upstream);
    for (;;) {
      int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) return;
      held_.push_back(connection);
    }
  }
  void pump(int client, int upstream) {
    pollfd ends[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
    char buffer[65536];
    while (!stopping_) {
      if (poll(ends, 2, 50) < 0) return;
      for (int from = 0; from < 2; ++from) {
        if (ends[from].revents == 0) continue;
        if (from == 0 && drop_) return;
        ssize_t got = recv(ends[from].fd, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        ::send(ends[1 - from].fd, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
      }
    }
  }

  int target_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false}, drop_{false};
  std::vector<int> held_;
  std::thread thread_;
};

Request makeRequest(const std::string& method, const std::string& address,
                    std::vector<std::pair<std::string, std::string>> headers = {}, std::string body = "") {
  auto u = url::parse(address);
  EXPECT_TRUE(u) << address << ": " << (u ? "" : u.error().message);
  return Request{method, u ? u.value() : url::Url{}, std::move(headers), std::move(body), ""};
}

std::string errorOf(const base::Result<Response>& result) {
  return result ? "(no error, status " + std::to_string(result.value().status) + ")" : result.error().message;
}

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::map<std::string, std::string>& vars) {
    for (const auto& [name, value] : vars) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

std::string gzip(const std::string& text) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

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

TEST(SendTest, LargeBodiesTravelWhole) {
  std::string upload(2 << 20, '\0');
  for (std::size_t i = 0; i < upload.size(); ++i) upload[i] = static_cast<char>(i * 7 % 251);
  std::string download(4 << 20, '\0');
  for (std::size_t i = 0; i < download.size(); ++i) download[i] = static_cast<char>(i * 13 % 253);
  TestServer server(
      [&](const httplib::Request&, httplib::Response& res) { res.set_content(download, "application/octet-stream"); });
  auto result =
      send(makeRequest("PUT", server.base() + "/big", {{"Content-Type", "application/octet-stream"}}, upload));
  ASSERT_TRUE(result) << errorOf(result);
  EXPECT_TRUE(result.value().body == download) << "got " << result.value().body.size() << " bytes";
  ASSERT_EQ(server.seen().size(), 1u);
  EXPECT_TRUE(server.seen()[0].body == upload) << "sent " << server.seen()[0].body.size() << " bytes";
  EXPECT_FALSE(server.seen()[0].has("Expect"));
}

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

// The peak of the process's address space, in KiB.
long peakAddressSpaceKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmPeak:")) return std::stol(line.substr(7));
  }
  ADD_FAILURE() << "no VmPeak in /proc/self/status";
  return 0;
}

// A declared length is no reason to take memory before the bytes come: a
// false one of a gigabyte leaves the peak of the address space where it was.
TEST(SendTest, FalseContentLengthTakesNoMemoryAhead) {
  static_cast<void>(send(makeRequest("GET", "http://127.0.0.1:1/")));  // libcurl loaded
  RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\nonly this");
  const long before = peakAddressSpaceKiB();
  auto result = send(makeRequest("GET", "http://127.0.0.1:" + std::to_string(server.port()) + "/x"));
  EXPECT_THAT(errorOf(result), HasSubstr(": transfer closed with 999999991 bytes remaining to read"));
  EXPECT_LT(peakAddressSpaceKiB() - before, 256 * 1024);
}

// Records what a stream is asked and given; takes the statuses it is told to.
class Collector final : public BodyStream {
 public:
  explicit Collector(std::vector<int> taken) : taken_(std::move(taken)) {}
  bool takes(int status) override {
    asked.push_back(status);
    return std::find(taken_.begin(), taken_.end(), status) != taken_.end();
  }
  void piece(std::string_view data) override { body += data; }

  std::vector<int> asked;
  std::string body;

 private:
  std::vector<int> taken_;
};

// The final answer's body goes to the stream, decompressed, when it takes
// the status; a followed redirect's body never does, and a body the stream
// does not take is kept as usual.
TEST(SendTest, StreamedBodies) {
  std::string large;
  for (int i = 0; large.size() < (3u << 20); ++i) large += "<item>" + std::to_string(i) + "</item>\n";
  TestServer server([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/moved") {
      res.status = 302;
      res.set_header("Location", "/large");
      res.set_content("redirect body", "text/plain");
    } else if (req.path == "/large") {
      res.set_content(large, "application/xml");
    } else if (req.path == "/zipped") {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(gzip("unzipped text"), "text/plain");
    } else {
      res.status = 404;
      res.set_content("not here", "text/plain");
    }
  });
  struct Case {
    const char* path;
    std::vector<int> taken;
    std::vector<int> asked;
    bool streamed;
    std::string body;  // what arrives where it goes
  };
  const Case cases[] = {
      {"/moved", {200}, {200}, true, large},
      {"/zipped", {200}, {200}, true, "unzipped text"},
      {"/missing", {200}, {404}, false, "not here"},
      {"/missing", {404}, {404}, true, "not here"},
  };
  for (const Case& c : cases) {
    Collector collector(c.taken);
    Request request = makeRequest("GET", server.base() + c.path);
    request.stream = &collector;
    auto result = send(request);
    ASSERT_TRUE(result) << c.path << ": " << errorOf(result);
    EXPECT_EQ(result.value().streamed, c.streamed) << c.path;
    EXPECT_EQ(collector.asked, c.asked) << c.path;
    EXPECT_TRUE((c.streamed ? collector.body : result.value().body) == c.body) << c.path;
    EXPECT_TRUE((c.streamed ? result.value().body : collector.body).empty()) << c.path;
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

TEST(SendTest, CompressedAnswersAreDecoded) {
  const std::string text = "<list><item name=\"a\"/></list>";
  // A gzip header followed by a deflate block of the reserved type 3.
  const std::string corrupt("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xff\xff\xff", 14);
  TestServer server([&](const httplib::Request& req, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(req.path == "/good" ? gzip(text) : corrupt, "application/octet-stream");
  });
  auto good = send(makeRequest("GET", server.base() + "/good"));
  ASSERT_TRUE(good) << errorOf(good);
  EXPECT_EQ(good.value().body, text);
  EXPECT_THAT(server.seen()[0].header("Accept-Encoding"), HasSubstr("gzip"));

  auto bad = send(makeRequest("GET", server.base() + "/bad"));
  ASSERT_FALSE(bad);
  EXPECT_THAT(bad.error().message, MatchesRegex("Get \"http://127\\.0\\.0\\.1:[0-9]+/bad\": .*unencoding.*"));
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
