#include "commands/request.h"

#include <algorithm>

#include "commands/messages.h"
#include "http/environment.h"
#include "url/escape.h"

namespace commands {
namespace {

bool isAccepted(std::initializer_list<int> accepted, int status) {
  return std::find(accepted.begin(), accepted.end(), status) != accepted.end();
}

// Streams the body of an accepted answer only: the others are reported,
// which may need the whole body.
class AcceptedBody final : public http::BodyStream {
 public:
  AcceptedBody(std::initializer_list<int> accepted, const std::function<void(std::string_view)>& onPiece)
      : accepted_(accepted), onPiece_(onPiece) {}
  bool takes(int status) override { return isAccepted(accepted_, status); }
  void piece(std::string_view data) override { onPiece_(data); }

 private:
  std::initializer_list<int> accepted_;
  const std::function<void(std::string_view)>& onPiece_;
};

}  // namespace

session::CallResult callServer(const session::Client& client, std::string_view method, std::string_view relUrl,
                               std::string_view contentType, const session::SecretBody* body,
                               http::BodyStream* stream) {
  if (!client.baseUrl) return {"", -1, base::Error{std::string(messages::kNoUrl)}};
  if (client.authToken.empty()) return {"", -1, base::Error{std::string(messages::kNoToken)}};
  return client.call(method, relUrl, body, contentType, stream);
}

session::CallResult sendRequest(const session::Client& client, std::string_view method, std::string_view relUrl,
                                std::initializer_list<int> accepted,
                                const std::function<void(std::string_view)>& onPiece) {
  AcceptedBody stream(accepted, onPiece);
  return callServer(client, method, relUrl, "text/xml", nullptr, onPiece ? &stream : nullptr);
}

std::optional<std::string> loginFileOrReport(const Context& context) {
  auto path = session::loginFilePath(http::processEnvironment());
  if (!path) {
    context.print(path.error().message + "\n");
    return std::nullopt;
  }
  return std::move(path).value();
}

std::optional<session::Source> sessionOrReport(const Context& context) {
  auto found = session::findSession(http::processEnvironment());
  if (auto* failure = std::get_if<session::SourceFailure>(&found)) {
    context.print(messages::sourceFailure(*failure));
    return std::nullopt;
  }
  return std::get<session::Source>(std::move(found));
}

std::optional<session::CallResult> requestOrReport(Context& context, std::string_view method, std::string_view relUrl,
                                                   std::initializer_list<int> accepted,
                                                   const std::function<void(std::string_view)>& onPiece) {
  const std::optional<session::Source> source = sessionOrReport(context);
  if (!source) return std::nullopt;
  if (auto failure = session::loadSession(*source, context.client)) {
    context.print(std::string(messages::loadFailure(*failure)) + "\n");
    return std::nullopt;
  }
  session::CallResult result = sendRequest(context.client, method, relUrl, accepted, onPiece);
  if (result.error) {
    failedCall(context, result, method);
    return std::nullopt;
  }
  if (!isAccepted(accepted, result.status)) {
    context.print(messages::unacceptedStatus(context.client, result.status));
    return std::nullopt;
  }
  return result;
}

std::optional<std::string> pathSegment(std::string_view name) {
  if (url::isDotSegment(name)) return std::nullopt;
  return url::escape(name, url::Part::Segment);
}

int invalidName(const Context& context, std::string_view kind, std::string_view name) {
  context.print(messages::invalidName(kind, name));
  return 1;
}

int failedCall(const Context& context, const base::Error& error) { return failedCall(context, error, ""); }

int failedCall(const Context& context, const session::CallResult& result, std::string_view method) {
  // A request that is safe to repeat changed nothing; any other one may
  // have been carried out before the time ran out.
  const bool mayHaveActed = result.timedOut && method != "GET" && method != "HEAD";
  return failedCall(context, *result.error, mayHaveActed ? messages::kMayHaveStarted : "");
}

int failedCall(const Context& context, const base::Error& error, std::string_view note) {
  context.print(messages::unableToConnect(context.client) + error.message + "\n" + std::string(note) + "\n");
  return 1;
}

int failedDecode(const Context& context, const base::Error& error) {
  context.print(error.message + "\n");
  return 1;
}

}  // namespace commands
