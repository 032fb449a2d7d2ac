// Test support: small servers on loopback addresses for the exchange tests.
// A recording HTTP(S) server, a raw one that shows the request's bytes as
// they came, one that drops a kept connection, and a relay that drops one.
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace http {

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

const TestCertificate& testCertificate();

enum class Tls { kOff, kOn };

// An HTTP server (or with Tls::kOn an HTTPS one with testCertificate()) on a
// loopback address, on a port of its own, that records every request and
// answers it with the handler.
class TestServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit TestServer(Handler handler, std::string host = "127.0.0.1", Tls tls = Tls::kOff);
  ~TestServer();

  int port() const { return port_; }
  std::string base() const;
  std::vector<Seen> seen() const;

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
int loopbackListener(int& port);

// The head up to the empty line, then as many bytes as Content-Length says.
std::string readRawRequest(int connection);

// A server that reads each connection's one request as raw bytes and
// answers it with a fixed response; it shows what a parsing server would
// hide (a GET body, an empty header, the exact request line).
class RawServer {
 public:
  explicit RawServer(std::string response);
  ~RawServer();

  int port() const { return port_; }
  std::vector<std::string> requests() const;
  // Connections answered and closed so far.
  int closed() const { return closed_; }

 private:
  void serve();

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
  DroppingServer();
  ~DroppingServer();

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The request line of each request received, and the connection it came on
  // (a connection that brought no request is left out).
  std::vector<std::pair<int, std::string>> requests() const;

 private:
  void serve();
  static void answer(int connection, std::string_view bytes);
  void record(int index, const std::string& request);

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
  explicit DroppingRelay(int targetPort);
  ~DroppingRelay();

  int port() const { return port_; }
  void dropOnNextRequest() { drop_ = true; }

 private:
  void serve();
  void pump(int client, int upstream);

  int target_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false}, drop_{false};
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace http
