// px logout: ends the session on this machine by deleting the login file.
#include "cmd/commands.h"
#include "cmd/notice.h"
#include "cmd/output.h"
#include "cmd/pxclient.h"

namespace cmd {
namespace {

int runLogout(cli::Command&, const cli::Args&) {
  print("\n\n");
  bool removed = !pxClient.removeLoginFile();
  print(framedNotice(removed ? " Successfully logged out from Plexaro. "
                             : " WARNING: No login session found. Please, perform a login before "
                               "requesting any action. "));
  return 0;
}

}  // namespace

cli::Command logoutCmd("logout", "Finishes the session with the Plexaro server.",
                       "This command finishes the session with the Plexaro server.\n\nIt performs a "
                       "logout from the Plexaro server.",
                       runLogout);

}  // namespace cmd
