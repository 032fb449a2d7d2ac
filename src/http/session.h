// The exchanges of one run: they share one libcurl handle, so a request to
// the scheme, host and port of an earlier one goes out on the connection
// that one left open, as long as the server keeps it.
#pragma once

#include <memory>

#include "base/result.h"
#include "http/request.h"

namespace http {

class Transfer;

class Session {
 public:
  Session();
  Session(Session&&) noexcept;
  Session& operator=(Session&&) noexcept;
  ~Session();

  // One exchange, redirects followed; the same answer and failure texts as
  // `send` (request.h). libcurl is loaded and the handle made at the first.
  base::Result<Response> send(const Request& request);

 private:
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace http
