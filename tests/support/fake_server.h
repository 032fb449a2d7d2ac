// A small HTTP server inside the test process, on 127.0.0.1 and a free port,
// for cases that need a particular answer (a status, a redirect, a broken
// body). It records every request it receives.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct RecordedRequest {
  std::string method;
  std::string path;   // as received, percent-escapes kept
  std::string query;  // the raw query, without "?"
  httplib::Headers headers;
  std::string body;
};

class FakeServer {
 public:
  FakeServer();
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // Register handlers on this before start().
  httplib::Server& server() { return server_; }
  // Starts listening; gives false when it could not.
  bool start();
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path = "") const;
  // Every request received so far, in the order they arrived, once each has
  // been answered.
  std::vector<RecordedRequest> requests();

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<RecordedRequest> requests_;                 // a slot per request, in order of arrival
  std::map<const httplib::Request*, std::size_t> slots_;  // requests being answered
  int port_ = 0;
};

}  // namespace testsupport
