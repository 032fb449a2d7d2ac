// Where the session of a run comes from: the environment (PX_URL with
// PX_TOKEN, never written anywhere), else the login file that PX_LOGIN_FILE
// names, else the login file in the home directory. PX_TIMEOUT bounds each
// exchange of the session with the server.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "http/environment.h"
#include "url/url.h"

namespace session {

inline constexpr std::string_view kUrlVariable = "PX_URL";
inline constexpr std::string_view kTokenVariable = "PX_TOKEN";
inline constexpr std::string_view kTimeoutVariable = "PX_TIMEOUT";

// Why a run has no session to use, and what the message about it names.
struct SourceFailure {
  enum class Kind {
    kNoHome,           // the home directory cannot be found; detail: why
    kMissingVariable,  // only one of PX_URL and PX_TOKEN is set; detail: the unset one
    kBadUrl,           // PX_URL does not parse; detail: the parser's text, password masked
    kBadToken,         // PX_TOKEN cannot go out as a header; detail: why
    kBadTimeout,       // PX_TIMEOUT is not a number of seconds above 0; detail: its value
  };
  Kind kind;
  std::string detail;
};

struct Source {
  // Set for a session held in the environment, with its token.
  std::optional<url::Url> url;
  std::string token;
  // Otherwise the login file that holds the session.
  std::string loginFile;
  // The time each exchange may take as a whole; none when unbounded.
  std::optional<std::chrono::milliseconds> exchangeLimit;

  bool fromEnvironment() const { return url.has_value(); }
};

// PX_TIMEOUT as a duration (a decimal number of seconds above 0, rounded up
// to whole milliseconds); none when unset, or the value refused as such.
std::variant<std::optional<std::chrono::milliseconds>, SourceFailure> exchangeLimit(const http::Environment& env);

// The run's session as the environment says: where it comes from and how
// long an exchange may take. Nothing is read from a file.
std::variant<Source, SourceFailure> findSession(const http::Environment& env);

}  // namespace session
