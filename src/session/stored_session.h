// The stored session: what a login leaves for later runs.
#pragma once

#include <optional>
#include <string>

#include "url/url.h"

namespace session {

struct StoredSession {
  std::optional<url::Url> url;  // the server's URL, as typed at login
  std::string token;            // the server's authentication token
  std::string userName;
};

// The URL as text with any password masked, or "<nil>" when absent.
std::string serverText(const StoredSession& session);

}  // namespace session
