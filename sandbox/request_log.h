// The request log: one JSON object per line for every request received, so
// that tests can see exactly what a client sent.
#pragma once

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace sandbox {

struct LoggedRequest {
  std::string method;
  std::string path;   // as sent, still escaped
  std::string query;  // raw, without the "?"
  std::vector<std::pair<std::string, std::string>> headers;  // as received
  std::string body;
  int status = 0;     // the status answered
  // The path split at "/" and the query split into name and value, each
  // piece percent-decoded: what the server took from the request.
  std::vector<std::string> segments{};
  std::vector<std::pair<std::string, std::string>> parameters{};
};

// {"method":..,"path":..,"query":..,"headers":{name:value,..},"body":..,"status":..,
// "segments":[..],"parameters":[[name,value],..]} on one line. A header received more than once has its values joined with
// ", ". Bytes that are not UTF-8 become U+FFFD.
std::string formatLogLine(const LoggedRequest& request);

class RequestLog {
 public:
  // Opens `path` for appending (created when missing).
  static base::Result<std::unique_ptr<RequestLog>> open(const std::string& path);
  // Writes and flushes one line; safe from several threads.
  void append(const LoggedRequest& request);

 private:
  explicit RequestLog(std::ofstream out) : out_(std::move(out)) {}
  std::mutex mutex_;
  std::ofstream out_;
};

}  // namespace sandbox
