// The login file: the session kept between runs, in the home directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "http/environment.h"
#include "session/stored_session.h"

namespace session {

// The variable that names the login file instead of the one in the home
// directory.
inline constexpr std::string_view kLoginFileVariable = "PX_LOGIN_FILE";

// The login file's path: PX_LOGIN_FILE when set (a relative path is taken
// from the working directory), else the home directory joined with
// ".plexaro", or why the home directory cannot be found.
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
