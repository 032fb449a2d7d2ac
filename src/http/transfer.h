// One request on a libcurl easy handle, without following redirects.
#pragma once

#include <curl/curl.h>

#include <string>

#include "base/result.h"
#include "http/curl_api.h"
#include "http/environment.h"
#include "http/request.h"

namespace http {

// The answer to one request, redirects not yet looked at.
struct Hop {
  int status = 0;
  std::string body;       // whole, decompressed; empty when streamed
  std::string location;   // absolute target of a redirect answer, "" when none
  bool streamed = false;  // the body went to the request's stream
};

// Owns one easy handle; it keeps its connections open between the requests
// sent on it, as long as the server does. A kept connection that turns out
// closed before any byte of the answer came is replaced by a new one for a
// request that is safe to repeat (sent at most twice); any other request is
// never sent a second time.
class Transfer {
 public:
  // Loads libcurl on first use and makes a handle.
  static base::Result<Transfer> open();

  Transfer(Transfer&& other) noexcept;
  Transfer& operator=(Transfer&&) = delete;
  ~Transfer();

  // Sends the request as it is and reads the whole answer (the body of one
  // that is not a redirect goes to the request's stream if it takes it). A
  // failure carries
  // only the reason; the caller knows method and URL. The request's headers
  // must have been checked (header_check.h).
  base::Result<Hop> perform(const Request& request, const Environment& env);

 private:
  Transfer(const CurlApi* api, CURL* handle) : api_(api), handle_(handle) {}

  const CurlApi* api_;
  CURL* handle_;
};

}  // namespace http
