/*
 * Turns the outcome of findSession into a LoadedSession. A source failure becomes a SessionProblem
 * along with its detail text. A session from the environment is taken as it is. Otherwise the
 * login file is read and checked for a URL and then a token.
 */
#include "session/load_session.h"

#include <variant>

#include "session/login_file.h"
#include "session/source.h"

namespace session {
namespace {

// kBadTimeout breaks out to the final return, which also covers any value outside the listed
// cases.
SessionProblem problemOf(SourceFailure::Kind kind) {
  switch (kind) {
    case SourceFailure::Kind::kNoHome: return SessionProblem::kNoHome;
    case SourceFailure::Kind::kMissingVariable: return SessionProblem::kMissingVariable;
    case SourceFailure::Kind::kBadUrl: return SessionProblem::kBadUrl;
    case SourceFailure::Kind::kBadToken: return SessionProblem::kBadToken;
    case SourceFailure::Kind::kBadTimeout: break;
  }
  return SessionProblem::kBadTimeout;
}

}  // namespace

LoadedSession loadSession(const http::Environment& env) {
  LoadedSession loaded;
  auto found = findSession(env);
  if (const auto* failure = std::get_if<SourceFailure>(&found)) {
    loaded.problem = problemOf(failure->kind);
    loaded.problemText = failure->detail;
    return loaded;
  }
  Source& source = std::get<Source>(found);
  loaded.exchangeLimit = source.exchangeLimit;
  loaded.fromEnvironment = source.fromEnvironment();
  // A session from the environment gets no URL or token check here.
  if (loaded.fromEnvironment) {
    loaded.session.url = std::move(source.url);
    loaded.session.token = std::move(source.token);
    return loaded;
  }
  loaded.loginFile = std::move(source.loginFile);
  // Any load failure other than kMissing counts as kInvalid. The URL is checked before the token,
  // so a file lacking both reports kNoUrl.
  if (const std::optional<LoadFailure> failure = loadLoginFile(loaded.loginFile, loaded.session)) {
    loaded.problem = *failure == LoadFailure::kMissing ? SessionProblem::kMissing : SessionProblem::kInvalid;
  } else if (!loaded.session.url) {
    loaded.problem = SessionProblem::kNoUrl;
  } else if (loaded.session.token.empty()) {
    loaded.problem = SessionProblem::kNoToken;
  }
  return loaded;
}

}  // namespace session
