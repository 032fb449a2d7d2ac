// One HTTP exchange: a request sent, redirects followed, the answer read
// into memory or handed on piece by piece as it arrives.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "url/url.h"

namespace http {

// Takes the body of an answer as it arrives, instead of its being kept.
class BodyStream {
 public:
  // Asked once, at the first piece of the body of an answer that is not a
  // redirect (isRedirect): whether this answer's body goes here.
  virtual bool takes(int status) = 0;
  // The next piece of the body, decompressed.
  virtual void piece(std::string_view data) = 0;

 protected:
  ~BodyStream() = default;
};

struct Request {
  std::string method;                                        // "GET", "POST", "PUT", ...
  url::Url url;                                              // absolute http or https URL
  std::vector<std::pair<std::string, std::string>> headers;  // in order; e.g. Content-Type, Authorization
  std::string body;                                          // sent with its Content-Length, also for GET
  std::string userAgent;                                     // sent as User-Agent
  BodyStream* stream = nullptr;                              // optional: where the body may go
  // When set, the exchange (every redirect included) fails once this time has
  // come, connecting, waiting or reading; without it only the connection
  // set-up is bounded.
  std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt;
  // The reason a failure gives once the deadline has passed, when set (for
  // example "no answer within 30 s"); else libcurl's own words.
  std::string deadlineReason = {};
};

struct Response {
  int status = 0;
  std::string body;       // whole body, decompressed; empty when streamed
  bool streamed = false;  // the body went to the request's stream
};

// Whether `deadline` has come. libcurl measures its time limits in whole
// milliseconds, truncated: it may stop a transfer up to a millisecond before
// the deadline it was given, which still counts as having reached it.
bool reached(std::chrono::steady_clock::time_point deadline);

// One exchange, redirects followed, on connections of its own (a Session,
// session.h, keeps them for the exchanges after it). On failure the error
// text is: the method with only its first letter in capitals ("Get", "Put"),
// a space, the URL in double quotes (the URL of the request that failed, with
// any password of its user information replaced by the mask), ": " and a
// readable reason.
base::Result<Response> send(const Request& request);

}  // namespace http
