// px status: checks whether the stored session still works.
#include "cmd/commands.h"
#include "cmd/notice.h"
#include "cmd/output.h"
#include "cmd/pxclient.h"
#include "cmd/reactions.h"

namespace cmd {
namespace {

// Reports a state, so every outcome ends with status 0.
int runStatus(cli::Command&, const cli::Args&) {
  print("\n");
  if (auto error = pxClient.loadLoginFile()) {
    print(error->message + "\n");
    return 0;
  }
  CallResult check = pxClient.call("GET", "group/list", nullptr, "text/xml");
  if (check.error) {
    print(unableToConnect(pxClient) + "Please, perform a new login before requesting any action.\n\n");
    return 0;
  }
  if (check.status != 200) {
    print(unexpectedStatusText(pxClient, check.status));
    return 0;
  }
  print(framedNotice(" Successfully logged in to '" + serverText(pxClient) + "' "));
  return 0;
}

}  // namespace

cli::Command statusCmd("status", "Checks if a login session is established.",
                       "Checks if a login session is established to\na Plexaro server and shows the "
                       "server URL.",
                       runStatus);

}  // namespace cmd
