#include "commands/login.h"

#include <unistd.h>

#include "base/terminal_secret.h"
#include "base/utf8.h"
#include "commands/context.h"
#include "commands/messages.h"
#include "commands/request.h"
#include "http/mask.h"
#include "session/client_json.h"
#include "session/login_file.h"
#include "session/source.h"
#include "url/typed_password.h"
#include "url/url.h"

namespace commands {

namespace {

constexpr const char* kPasswordVariable = "PX_PASSWORD";

// The password: --password when given (even empty), else PX_PASSWORD when
// set and not empty, else what the user types at a prompt when standard
// input is a terminal, else empty. The last two keep it out of the process
// list.
base::Result<std::string> loginPassword(const Context& context) {
  if (context.flagGiven("password")) return context.flag("password");
  if (std::string fromEnvironment = context.environment()(kPasswordVariable); !fromEnvironment.empty()) {
    return fromEnvironment;
  }
  if (isatty(STDIN_FILENO)) {
    return base::readSecretFromTerminal(messages::kPasswordPrompt, messages::kPasswordStartOver);
  }
  return std::string();
}

}  // namespace

int runLogin(Context& context, const cli::Args&) {
  Presenter& presenter = context.presenter();
  const std::string typedUrl = context.flag("url");
  auto parsed = url::parseKeepingPasswordHidden(typedUrl, http::kMask);
  if (!parsed) return context.fail({FailureKind::kBadUrl, parsed.error().message});
  auto secret = loginPassword(context);
  if (!secret) return context.fail({FailureKind::kCannotReadPassword, secret.error().message});
  // Login writes the login file whatever PX_URL and PX_TOKEN say; only the
  // time limit of the environment applies to it.
  const auto limit = session::exchangeLimit(context.environment());
  if (const auto* failure = std::get_if<session::SourceFailure>(&limit)) {
    return context.fail({FailureKind::kBadTimeout, failure->detail});
  }
  context.transport.exchangeLimit = std::get<0>(limit);
  session::StoredSession stored;
  stored.url = parsed.value();
  stored.userName = context.flag("username");
  // There is no token before the token request, yet that request carries
  // one like every other: in its Authorization header and as the "token"
  // member of its JSON body. The fixed word "token" goes in both places
  // (an empty token would go out as an empty header and ""); the answer's
  // body replaces it below.
  stored.token = "token";
  const std::string server = session::serverText(stored);

  // Whatever the answer, its body is the new token: a failed request leaves
  // it empty and the check below reports that.
  const session::SecretBody credentials{session::compactJson(stored, secret.value()),
                                        session::compactJson(stored, http::kMask)};
  const session::CallResult token = exchangeQuietly(context.transport, stored, session::kCreateToken,
                                                    session::operationPath(session::kCreateToken), {}, &credentials);
  stored.token = token.body;
  presenter.notice({NoticeKind::kTryingToLogIn, url::maskParsedPassword(typedUrl, http::kMask)});

  if (stored.token.empty()) {
    // Nothing came back to check: when the request itself failed, say why.
    if (token.error) return context.fail({FailureKind::kTokenRequestFailed, token.error->message, server});
    return context.fail({FailureKind::kNoToken, "", server});
  }
  session::CallResult check = exchangeQuietly(context.transport, stored, session::kCheckSession,
                                              session::operationPath(session::kCheckSession));
  if (check.error) return context.fail({FailureKind::kTransport, check.error->message, server});
  if (!session::accepts(session::kCheckSession, check.status)) {
    return context.fail({FailureKind::kCredentialsRefused, "", server, check.status});
  }
  // The login file is JSON text: a token that is not UTF-8 would be stored
  // altered and fail every later command.
  if (!base::isWellFormedUtf8(stored.token)) return context.fail({FailureKind::kTokenNotStorable});
  presenter.notice({NoticeKind::kLoggedIn, server});
  const base::Result<std::string> path = session::loginFilePath(context.environment());
  if (!path) return context.fail({FailureKind::kNoHome, path.error().message});
  if (auto error = session::saveLoginFile(path.value(), stored)) {
    return context.fail({FailureKind::kFileError, error->message});
  }
  return 0;
}

}  // namespace commands
