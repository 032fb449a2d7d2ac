// The transport of one run: the HTTP session that keeps its connections open
// between exchanges, the deadline of every exchange and the debug trace.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "http/request.h"
#include "http/session.h"
#include "session/stored_session.h"

namespace session {

// What an exchange gives: on failure an empty body, status -1 and the error.
struct CallResult {
  std::string body;
  int status = -1;
  base::Status error;
  bool streamed = false;  // the body went to the stream given to `exchange`
  bool timedOut = false;  // the failure came at the end of exchangeLimit
};

// A request body that holds a secret: sent as `text`, traced as `traced`;
// the answer to it (a new secret) is traced as the mask.
struct SecretBody {
  std::string text;
  std::string traced;
};

class Transport {
 public:
  // When set, every exchange fails once this time has come.
  std::optional<std::chrono::steady_clock::time_point> deadline;
  // When set, each exchange as a whole (connection, redirects, the last byte
  // of the answer) fails after this long, saying so.
  std::optional<std::chrono::milliseconds> exchangeLimit;
  // Traces every exchange on `traceStream`.
  bool debug = false;
  std::FILE* traceStream = stdout;

  // Sends `method` to `relUrl` below the web-service root of the session's
  // URL (which must be set) with its token, the content type and `body` or,
  // without one, the JSON null. Traces the exchange when `debug` is on. Any
  // status code is a success. The answer's body may go to `stream` as it
  // arrives, except when `debug` is on: the trace shows it.
  CallResult exchange(const StoredSession& session, std::string_view method, std::string_view relUrl,
                      const SecretBody* body, std::string_view contentType, http::BodyStream* stream = nullptr);

 private:
  http::Session sender_;
};

}  // namespace session
