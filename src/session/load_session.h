// The one source of a run's session: where it comes from is decided here.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "http/environment.h"
#include "session/stored_session.h"

namespace session {

// Why a run has no usable session.
enum class SessionProblem {
  kNoHome,           // the home directory, and with it the login file, cannot be found
  kMissing,          // there is no login file
  kInvalid,          // the login file cannot be read or holds no session
  kNoUrl,            // the session names no server
  kNoToken,          // the session holds no token
  kMissingVariable,  // only one of PX_URL and PX_TOKEN is set
  kBadUrl,           // PX_URL does not parse
  kBadToken,         // PX_TOKEN cannot go out as a header
  kBadTimeout,       // PX_TIMEOUT is not a number of seconds above 0
};

struct LoadedSession {
  StoredSession session;  // what was read; complete unless there is a problem
  std::optional<SessionProblem> problem;
  // What the problem's message names: why the home directory is unknown, the
  // variable that is not set, the URL parser's text (password masked), why
  // the token cannot be sent, or the refused time limit.
  std::string problemText;
  // The session is held in PX_URL and PX_TOKEN: there is no login file.
  bool fromEnvironment = false;
  // The login file that holds the session, when it comes from one.
  std::string loginFile;
  // How long each exchange may take as a whole (PX_TIMEOUT); none when
  // unbounded.
  std::optional<std::chrono::milliseconds> exchangeLimit;
};

// The session of this run: from PX_URL and PX_TOKEN when both are set (no
// file is read), else from the login file (PX_LOGIN_FILE, else the one in
// the home directory).
LoadedSession loadSession(const http::Environment& env);

}  // namespace session
