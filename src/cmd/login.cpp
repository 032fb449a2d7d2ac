#include "cmd/login.h"

#include <unistd.h>

#include <cstdlib>

#include "cmd/commands.h"
#include "cmd/notice.h"
#include "cmd/output.h"
#include "cmd/pxclient.h"
#include "cmd/reactions.h"
#include "cmd/terminal_secret.h"
#include "text/utf8.h"
#include "url/typed_password.h"
#include "url/url.h"

namespace cmd {

std::string pxUrl;
std::string username;
std::string password;

namespace {

constexpr const char* kPasswordVariable = "PX_PASSWORD";

std::string successNotice(const url::Url& server) {
  return framedNotice(" Successfully logged in to '" + url::toStringMasked(server, kMask) + "' ");
}

// The password: --password when given (even empty), else $PX_PASSWORD when
// set, else what the user types at a prompt when standard input is a
// terminal, else empty. The last two keep it out of the process list.
base::Result<std::string> loginPassword(const cli::Command& command) {
  const cli::Flag* flag = command.flags().lookup("password");
  if (flag != nullptr && flag->changed()) return password;
  if (const char* fromEnvironment = std::getenv(kPasswordVariable)) return std::string(fromEnvironment);
  if (isatty(STDIN_FILENO)) return readSecretFromTerminal("Password: ");
  return std::string();
}

int runLogin(cli::Command& command, const cli::Args&) {
  print("\n");
  auto parsed = url::parseKeepingPasswordHidden(pxUrl, kMask);
  if (!parsed) {
    print(parsed.error().message + "\n");
    return 1;
  }
  auto secret = loginPassword(command);
  if (!secret) {
    print("Cannot read the password: " + secret.error().message + "\n");
    return 1;
  }
  pxClient.BaseUrl = parsed.value();
  pxClient.Username = username;
  pxClient.Password = secret.value();
  pxClient.AuthToken = "token";

  // Whatever the answer, its body is the new token: a failed request leaves
  // it empty and the check below reports that.
  pxClient.AuthToken = pxClient.call("POST", "user/create/token", &pxClient, "text/plain").body;
  print("Trying to log in to '" + url::maskParsedPassword(pxUrl, kMask) + "'...\n\n");

  CallResult check = pxClient.call("GET", "group/list", nullptr, "text/xml");
  if (check.error) return failedCall(pxClient, *check.error);
  if (check.status != 200) {
    print(unableToConnect(pxClient) + responseCodeLine(check.status) +
          "Please check the credentials.\n\n");
    return 1;
  }
  // The login file is JSON text: a token that is not UTF-8 would be stored
  // altered and fail every later command.
  if (!text::isWellFormedUtf8(pxClient.AuthToken)) {
    print("The server's authentication token is not valid UTF-8 and cannot be stored.\n"
          "No login session was saved.\n\n");
    return 1;
  }
  print(successNotice(*pxClient.BaseUrl));
  if (auto error = pxClient.saveLoginFile()) {
    print(error->message + "\n");
    return 1;
  }
  return 0;
}

}  // namespace

cli::Command loginCmd("login", "Creates a session with a Plexaro server.",
                      "This command creates a session with a Plexaro server.\n\nIt performs a login "
                      "to a Plexaro server and keeps this\nsession active for future commands to the "
                      "Plexaro server.\n\nThis session can be finished by calling the 'logout' "
                      "command or by\ncalling this command again.",
                      runLogin);

void declareLoginFlags() {
  loginCmd.flags().addString(&pxUrl, "url", "", kDefaultServerUrl,
                             "URL used to connect to the Plexaro server.");
  loginCmd.flags().addString(&username, "username", "", "pxadmin",
                             "Username used to connect to the Plexaro server.");
  loginCmd.flags().addString(&password, "password", "", "",
                             "Password used to connect to the Plexaro server.");
}

}  // namespace cmd
