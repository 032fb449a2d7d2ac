#include "commands/login.h"

#include <unistd.h>

#include <cstdlib>

#include "base/terminal_secret.h"
#include "base/utf8.h"
#include "commands/context.h"
#include "commands/messages.h"
#include "commands/request.h"
#include "http/environment.h"
#include "http/mask.h"
#include "session/client_json.h"
#include "session/login_file.h"
#include "session/source.h"
#include "url/typed_password.h"
#include "url/url.h"

namespace commands {

namespace {

constexpr const char* kPasswordVariable = "PX_PASSWORD";

// The password: --password when given (even empty), else $PX_PASSWORD when
// set, else what the user types at a prompt when standard input is a
// terminal, else empty. The last two keep it out of the process list.
base::Result<std::string> loginPassword(const Context& context) {
  if (context.flagGiven("password")) return context.flag("password");
  if (const char* fromEnvironment = std::getenv(kPasswordVariable)) return std::string(fromEnvironment);
  if (isatty(STDIN_FILENO)) {
    return base::readSecretFromTerminal(messages::kPasswordPrompt, messages::kPasswordStartOver);
  }
  return std::string();
}

}  // namespace

int runLogin(Context& context, const cli::Args&) {
  context.print("\n");
  const std::string typedUrl = context.flag("url");
  auto parsed = url::parseKeepingPasswordHidden(typedUrl, http::kMask);
  if (!parsed) {
    context.print(parsed.error().message + "\n");
    return 1;
  }
  auto secret = loginPassword(context);
  if (!secret) {
    context.print(messages::cannotReadPassword(secret.error().message));
    return 1;
  }
  auto limit = session::exchangeLimit(http::processEnvironment());
  if (auto* failure = std::get_if<session::SourceFailure>(&limit)) {
    context.print(messages::sourceFailure(*failure));
    return 1;
  }
  session::Client& client = context.client;
  client.exchangeLimit = std::get<0>(limit);
  client.baseUrl = parsed.value();
  client.username = context.flag("username");
  client.password = secret.value();
  client.authToken = "token";

  // Whatever the answer, its body is the new token: a failed request leaves
  // it empty and the check below reports that.
  const session::SecretBody credentials{session::compactJson(client, false), session::compactJson(client, true)};
  const session::CallResult token = callServer(client, "POST", "user/create/token", "text/plain", &credentials);
  client.authToken = token.body;
  context.print(messages::tryingToLogIn(url::maskParsedPassword(typedUrl, http::kMask)));

  session::CallResult check = callServer(client, "GET", "group/list", "text/xml");
  if (check.error && token.error) {
    // Nothing came back to check: say why the token request failed.
    context.print(messages::tokenRequestFailed(client, token.error->message));
    return 1;
  }
  if (check.error) return failedCall(context, *check.error);
  if (check.status != 200) {
    context.print(messages::credentialsRefused(client, check.status));
    return 1;
  }
  // The login file is JSON text: a token that is not UTF-8 would be stored
  // altered and fail every later command.
  if (!base::isWellFormedUtf8(client.authToken)) {
    context.print(messages::kTokenNotStorable);
    return 1;
  }
  context.print(messages::loggedIn(url::shownMasked(*client.baseUrl, http::kMask)));
  const std::optional<std::string> path = loginFileOrReport(context);
  if (!path) return 1;
  if (auto error = session::saveLoginFile(*path, client)) {
    context.print(error->message + "\n");
    return 1;
  }
  return 0;
}

}  // namespace commands
