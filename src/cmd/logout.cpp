// px logout: ends the session on this machine by deleting the login file.
#include "cmd/commands.h"
#include "cmd/notice.h"
#include "cmd/output.h"
#include "cmd/pxclient.h"

namespace cmd {
namespace {

int runLogout(cli::Command&, const cli::Args&) {
  print("\n\n");
  auto removed = pxClient.removeLoginFile();
  // A session that is there but cannot be deleted is still open: that is a
  // failure, not a missing session.
  if (!removed) {
    print(removed.error().message + "\n");
    return 1;
  }
  print(framedNotice(removed.value() ? " Successfully logged out from Plexaro. "
                                     : " WARNING: No login session found. Please, perform a login "
                                       "before requesting any action. "));
  return 0;
}

}  // namespace

cli::Command logoutCmd("logout", "Finishes the session with the Plexaro server.",
                       "This command finishes the session with the Plexaro server.\n\nIt performs a "
                       "logout from the Plexaro server.",
                       runLogout);

}  // namespace cmd
