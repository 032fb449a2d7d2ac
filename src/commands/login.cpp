#include "commands/login.h"

#include "commands/context.h"
#include "commands/messages.h"
#include "commands/request.h"
#include "http/mask.h"
#include "session/client_json.h"
#include "session/login_file.h"
#include "url/url.h"

namespace commands {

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
  out.append(http::kMask).append(text.substr(start + at));
  return out;
}

int runLogin(Context& context, const cli::Args&) {
  context.print("\n");
  const std::string typedUrl = context.flag("url");
  auto parsed = url::parse(typedUrl);
  if (!parsed) {
    context.print(maskTypedUrl(parsed.error().message) + "\n");
    return 1;
  }
  session::Client& client = context.client;
  client.baseUrl = parsed.value();
  client.username = context.flag("username");
  client.password = context.flag("password");
  client.authToken = "token";

  // Whatever the answer, its body is the new token: a failed request leaves
  // it empty and the check below reports that.
  const session::SecretBody credentials{session::compactJson(client, false), session::compactJson(client, true)};
  client.authToken = callServer(client, "POST", "user/create/token", "text/plain", &credentials).body;
  context.print(messages::tryingToLogIn(maskTypedUrl(typedUrl)));

  session::CallResult check = callServer(client, "GET", "group/list", "text/xml");
  if (check.error) return failedCall(context, *check.error);
  if (check.status != 200) {
    context.print(messages::credentialsRefused(client, check.status));
    return 1;
  }
  context.print(messages::loggedIn(url::toStringMasked(*client.baseUrl, http::kMask)));
  const std::optional<std::string> path = loginFileOrReport(context);
  if (!path) return 1;
  if (auto error = session::saveLoginFile(*path, client)) {
    context.print(error->message + "\n");
    return 1;
  }
  return 0;
}

}  // namespace commands
