// The login file: the session kept between runs, in the home directory.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "session/client.h"

namespace session {

enum class LoadFailure {
  kMissing,  // there is no file at the path
  kInvalid,  // it cannot be read or holds no client record
};

// Fills `client` from the login file at `path`.
std::optional<LoadFailure> loadLoginFile(const std::string& path, Client& client);
// Writes `client` to the login file at `path` (the password is never
// written), and removes the copies that runs ended early left beside it.
base::Status saveLoginFile(const std::string& path, const Client& client);
// Deletes the login file at `path`: true when it was deleted, false when
// there was none.
base::Result<bool> removeLoginFile(const std::string& path);

}  // namespace session
