// A TCP server on 127.0.0.1 that answers with bytes written by the test, for
// faults no HTTP library produces on purpose: a reset connection, a body
// shorter than its Content-Length, an answer that never comes.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

// What happens to a connection once its script has run.
enum class AfterScript {
  kClose,  // an orderly close
  kReset,  // closed with a TCP reset
  kHold,   // kept open, silent, until the server goes away
};

class RawServer {
 public:
  // Runs once per connection, one connection at a time, after the request's
  // head and its Content-Length body have been read (`request` holds both).
  using Script = std::function<AfterScript(int fd, const std::string& request)>;

  explicit RawServer(Script script);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  // Starts listening on a free port; gives false when it could not.
  bool start();
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path = "") const;
  // Connections accepted so far.
  int connections() const { return connections_; }

 private:
  void serve();

  Script script_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::vector<int> held_;
  std::thread thread_;
};

// Reads a request's head and, when it declares one, its body; gives what
// arrived, also when the client stopped early or sent nothing in time.
std::string readRequest(int fd);

// Writes all of `bytes`; false when the peer went away.
bool sendAll(int fd, std::string_view bytes);

// A port on 127.0.0.1 that is bound but not listening, so a connection to it
// is refused, and no other program can take it while the object lives.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
