#include "session/login_file.h"

#include <sys/stat.h>

#include "base/file.h"
#include "base/temporary_copies.h"
#include "session/client_json.h"
#include "session/home.h"

namespace session {

base::Result<std::string> loginFilePath(const http::Environment& env) {
  const std::string chosen = env(kLoginFileVariable);
  if (!chosen.empty()) return base::cleanPath(chosen);
  auto home = lookUpHome(env);
  if (!home) return home.error();
  return base::cleanPath(home.value() + "/.plexaro");
}

namespace {

// A login file is small; anything larger is not one (and reading a device
// such as /dev/zero would never end).
constexpr std::size_t kMaxLoginFileSize = std::size_t{1} << 20;

}  // namespace

std::optional<LoadFailure> loadLoginFile(const std::string& path, StoredSession& session) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return LoadFailure::kMissing;
  const std::optional<std::string> content = base::readRegularFile(path, kMaxLoginFileSize);
  if (!content || decodeClientJson(*content, session)) return LoadFailure::kInvalid;
  return std::nullopt;
}

base::Status saveLoginFile(const std::string& path, const StoredSession& session) {
  base::Status saved = base::replaceFileAtomically(path, fileJson(session));
  base::removeStaleCopies(base::followLinks(path));
  return saved;
}

base::Result<bool> removeLoginFile(const std::string& path) {
  // Through a symbolic link the session is in the file the link leads to;
  // the link stays, so that the next login writes there again.
  const std::string target = base::followLinks(path);
  base::removeStaleCopies(target);
  return base::removeIfPresent(target);
}

}  // namespace session
