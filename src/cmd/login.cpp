#include "cmd/login.h"

#include "cmd/commands.h"
#include "cmd/notice.h"
#include "cmd/output.h"
#include "cmd/pxclient.h"
#include "cmd/reactions.h"
#include "url/url.h"

namespace cmd {

std::string pxUrl;
std::string username;
std::string password;

std::string maskTypedUrl(std::string_view text) {
  std::size_t start = text.find("//");
  if (start == std::string_view::npos) return std::string(text);
  start += 2;
  std::size_t end = text.find_first_of("/?#", start);
  std::string_view authority = text.substr(start, end == std::string_view::npos ? end : end - start);
  std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(text);
  std::size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, start + colon + 1));
  out.append(kMask).append(text.substr(start + at));
  return out;
}

namespace {

std::string successNotice(const url::Url& server) {
  return framedNotice(" Successfully logged in to '" + url::toStringMasked(server, kMask) + "' ");
}

int runLogin(cli::Command&, const cli::Args&) {
  print("\n");
  auto parsed = url::parse(pxUrl);
  if (!parsed) {
    print(maskTypedUrl(parsed.error().message) + "\n");
    return 1;
  }
  pxClient.BaseUrl = parsed.value();
  pxClient.Username = username;
  pxClient.Password = password;
  pxClient.AuthToken = "token";

  // Whatever the answer, its body is the new token: a failed request leaves
  // it empty and the check below reports that.
  pxClient.AuthToken = pxClient.call("POST", "user/create/token", &pxClient, "text/plain").body;
  print("Trying to log in to '" + maskTypedUrl(pxUrl) + "'...\n\n");

  CallResult check = pxClient.call("GET", "group/list", nullptr, "text/xml");
  if (check.error) return failedCall(pxClient, *check.error);
  if (check.status != 200) {
    print(unableToConnect(pxClient) + responseCodeLine(check.status) +
          "Please check the credentials.\n\n");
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
