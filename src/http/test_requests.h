// Test support for the exchange tests: requests built from text, results
// read as one text, the process environment set for one test, gzip bodies.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "http/request.h"

namespace http {

// A request to `address`, which must parse.
Request makeRequest(const std::string& method, const std::string& address,
                    std::vector<std::pair<std::string, std::string>> headers = {}, std::string body = "");

// The failure's message, or a text that says there was none.
std::string errorOf(const base::Result<Response>& result);

// Sets environment variables for one test and restores them afterwards.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::map<std::string, std::string>& vars);
  ~ScopedEnvironment();

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// `text` compressed as a gzip stream.
std::string gzip(const std::string& text);

}  // namespace http
