#include "session/load_session.h"

#include "session/login_file.h"

namespace session {

LoadedSession loadSession(const http::Environment& env) {
  LoadedSession loaded;
  const base::Result<std::string> path = loginFilePath(env);
  if (!path) {
    loaded.problem = SessionProblem::kNoHome;
    loaded.problemText = path.error().message;
    return loaded;
  }
  if (const std::optional<LoadFailure> failure = loadLoginFile(path.value(), loaded.session)) {
    loaded.problem = *failure == LoadFailure::kMissing ? SessionProblem::kMissing : SessionProblem::kInvalid;
  } else if (!loaded.session.url) {
    loaded.problem = SessionProblem::kNoUrl;
  } else if (loaded.session.token.empty()) {
    loaded.problem = SessionProblem::kNoToken;
  }
  return loaded;
}

}  // namespace session
