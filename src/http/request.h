// One HTTP exchange: a request sent, redirects followed, the whole answer
// read into memory.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "url/url.h"

namespace http {

struct Request {
  std::string method;                                        // "GET", "POST", "PUT", ...
  url::Url url;                                              // absolute http or https URL
  std::vector<std::pair<std::string, std::string>> headers;  // in order; e.g. Content-Type, Authorization
  std::string body;                                          // sent with its Content-Length, also for GET
  std::string userAgent;                                     // sent as User-Agent
};

struct Response {
  int status = 0;
  std::string body;  // whole body, decompressed
};

// One exchange, redirects followed. On failure the error text is: the method
// with only its first letter in capitals ("Get", "Put"), a space, the URL in
// double quotes (the URL of the request that failed, with any password of its
// user information replaced by "********"), ": " and a readable reason.
base::Result<Response> send(const Request& request);

}  // namespace http
