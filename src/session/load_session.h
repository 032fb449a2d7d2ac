// The one source of a run's session: where it comes from is decided here.
#pragma once

#include <optional>
#include <string>

#include "http/environment.h"
#include "session/stored_session.h"

namespace session {

// Why a run has no usable session.
enum class SessionProblem {
  kNoHome,   // the home directory, and with it the login file, cannot be found
  kMissing,  // there is no login file
  kInvalid,  // the login file cannot be read or holds no session
  kNoUrl,    // the session names no server
  kNoToken,  // the session holds no token
};

struct LoadedSession {
  StoredSession session;  // what was read; complete unless there is a problem
  std::optional<SessionProblem> problem;
  std::string problemText;  // for kNoHome: why the home directory is unknown
};

// The session of this run, read from the login file in the home directory.
LoadedSession loadSession(const http::Environment& env);

}  // namespace session
