// px logout: ends the session on this machine by deleting the login file.
#include "commands/context.h"
#include "commands/request.h"
#include "session/login_file.h"

namespace commands {

int runLogout(Context& context, const cli::Args&) {
  // Whatever the login file holds, it goes; only where it is matters here.
  const session::LoadedSession& loaded = context.session;
  if (loaded.problem == session::SessionProblem::kNoHome || isEnvironmentProblem(loaded)) {
    return context.fail(sessionFailure(loaded));
  }
  // A session held in the environment ends with the variables; there is
  // nothing here to remove.
  if (loaded.fromEnvironment) {
    context.presenter().notice({NoticeKind::kNoFileToRemove});
    return 0;
  }
  const base::Result<bool> removed = session::removeLoginFile(loaded.loginFile);
  // A session that is there but cannot be deleted is still open: that is a
  // failure, not a missing session.
  if (!removed) return context.fail({FailureKind::kFileError, removed.error().message});
  context.presenter().notice({removed.value() ? NoticeKind::kLoggedOut : NoticeKind::kNoSessionToEnd});
  return 0;
}

}  // namespace commands
