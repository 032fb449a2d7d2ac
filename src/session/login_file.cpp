#include "session/login_file.h"

#include <sys/stat.h>

#include "base/file.h"
#include "session/client_json.h"
#include "session/home.h"

namespace session {

base::Result<std::string> loginFilePath() {
  auto home = lookUpHome();
  if (!home) return home.error();
  return base::cleanPath(home.value() + "/.plexaro");
}

std::optional<LoadFailure> loadLoginFile(const std::string& path, Client& client) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return LoadFailure::kMissing;
  const std::optional<std::string> content = base::readWholeFile(path);
  if (!content || decodeClientJson(*content, client)) return LoadFailure::kInvalid;
  return std::nullopt;
}

base::Status saveLoginFile(const std::string& path, const Client& client) {
  return base::replaceFileAtomically(path, fileJson(client));
}

base::Status removeLoginFile(const std::string& path) { return base::removeFile(path); }

}  // namespace session
