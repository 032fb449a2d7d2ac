// The login file: the session kept between runs, in the home directory.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "http/environment.h"
#include "session/stored_session.h"

namespace session {

// The login file's path: the home directory joined with ".plexaro", or the
// failure of looking the home directory up.
base::Result<std::string> loginFilePath(const http::Environment& env);

enum class LoadFailure {
  kMissing,  // there is no file at the path
  kInvalid,  // it cannot be read or holds no client record
};

// Fills `session` from the login file at `path`.
std::optional<LoadFailure> loadLoginFile(const std::string& path, StoredSession& session);
// Writes `session` to the login file at `path`, and removes the copies that
// runs ended early left beside it.
base::Status saveLoginFile(const std::string& path, const StoredSession& session);
// Deletes the login file at `path`: true when it was deleted, false when
// there was none.
base::Result<bool> removeLoginFile(const std::string& path);

}  // namespace session
