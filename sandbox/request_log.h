// The request log: one JSON object per line for every request received, so
// that tests can see exactly what a client sent.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace sandbox {

struct LoggedRequest {
  std::string method;
  std::string path;                                          // as sent, still escaped
  std::string query;                                         // raw, without the "?"
  std::vector<std::pair<std::string, std::string>> headers;  // as received
  std::string body;
  int status = 0;  // the status answered
  // The path split at "/" and the query split into name and value, each
  // piece percent-decoded: what the server took from the request.
  std::vector<std::string> segments{};
  std::vector<std::pair<std::string, std::string>> parameters{};
};

// {"method":..,"path":..,"query":..,"headers":{name:value,..},"body":..,"status":..,
// "segments":[..],"parameters":[[name,value],..]} on one line. A header received more than once has its values joined
// with
// ", ". Bytes that are not UTF-8 become U+FFFD.
std::string formatLogLine(const LoggedRequest& request);

// A request body as the log keeps it: in a JSON object, a password (the
// member "param2", in any letter case) is replaced by "********" and the
// object written anew; the user name and the rest stay readable. Any other
// non-empty body of a token request (`tokenRequest`) is replaced whole, as
// it may hold a password in some other shape; other bodies stay as sent.
std::string maskCredentials(const std::string& body, bool tokenRequest);

class RequestLog {
 public:
  // Opens `path` for appending (created when missing, readable by its owner
  // only: the log holds session tokens). An existing regular file is
  // narrowed to that mode too.
  static base::Result<std::unique_ptr<RequestLog>> open(const std::string& path);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;
  // Writes one line; safe from several threads.
  void append(const LoggedRequest& request);

 private:
  explicit RequestLog(int fd) : fd_(fd) {}
  std::mutex mutex_;
  int fd_;
};

}  // namespace sandbox
