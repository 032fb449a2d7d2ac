// px logout: ends the session on this machine by deleting the login file.
#include "commands/context.h"
#include "session/login_file.h"

namespace commands {

int runLogout(Context& context, const cli::Args&) {
  context.presenter().begin(2);
  const base::Result<std::string> path = session::loginFilePath(context.environment());
  if (!path) return context.fail({FailureKind::kNoHome, path.error().message});
  const base::Result<bool> removed = session::removeLoginFile(path.value());
  // A session that is there but cannot be deleted is still open: that is a
  // failure, not a missing session.
  if (!removed) return context.fail({FailureKind::kFileError, removed.error().message});
  context.presenter().notice({removed.value() ? NoticeKind::kLoggedOut : NoticeKind::kNoSessionToEnd});
  return 0;
}

}  // namespace commands
