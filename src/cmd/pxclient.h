// The client record: the session with the server, its login file and the
// one operation through which every command talks to the server.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "http/request.h"
#include "http/session.h"
#include "url/url.h"

namespace cmd {

// Printed in place of the token, the "Authorization" value and passwords.
inline constexpr std::string_view kMask = "********";

// What `call` gives: on failure an empty body, status -1 and the error.
struct CallResult {
  std::string body;
  int status = -1;
  base::Status error;
  bool streamed = false;  // the body went to the stream given to `call`
};

struct PXClient {
  mutable http::Session client;  // keeps the run's connections open between calls
  std::optional<url::Url> BaseUrl;
  std::string AuthToken;
  std::string Username;
  std::string Password;

  // Fills the record from the login file in the home directory.
  base::Status loadLoginFile();
  // Writes the record to the login file (the password is never written).
  base::Status saveLoginFile() const;
  // Deletes the login file: true when it was deleted, false when there was
  // none.
  base::Result<bool> removeLoginFile() const;

  // Sends `method` to `relUrl` below the web-service root of BaseUrl with the
  // token, the content type and, as JSON body, `bodyContent` (the record
  // itself for the token request) or null. Traces the exchange when `debug`
  // is on. Any status code is a success. The answer's body may go to
  // `stream` as it arrives, except when `debug` is on: the trace shows it.
  CallResult call(std::string_view method, std::string_view relUrl, const PXClient* bodyContent,
                  std::string_view contentType, http::BodyStream* stream = nullptr) const;
};

// The one client record of the run.
extern PXClient pxClient;

// BaseUrl as text with any password masked, or "<nil>" when absent.
std::string serverText(const PXClient& client);

}  // namespace cmd
