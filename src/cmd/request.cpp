/*
 * Takes a command from the login file to an accepted answer. requestOrReport loads the login into
 * pxClient, calls the server, and reports and stops at the first failure. pathSegment prepares a
 * name for use in relUrl.
 */
#include "cmd/request.h"

#include <algorithm>

#include "cmd/reactions.h"
#include "url/escape.h"
#include "url/url.h"

namespace cmd {

namespace {

bool isAccepted(std::initializer_list<int> accepted, int status) {
  return std::find(accepted.begin(), accepted.end(), status) != accepted.end();
}

// Streams the body of an accepted answer only: the others are reported,
// which may need the whole body.
class AcceptedBody final : public http::BodyStream {
 public:
  // Keeps references, so the list's backing array and onPiece must outlive the stream; in
  // requestOrReport all three live for the whole call.
  AcceptedBody(std::initializer_list<int> accepted, const std::function<void(std::string_view)>& onPiece)
      : accepted_(accepted), onPiece_(onPiece) {}
  bool takes(int status) override { return isAccepted(accepted_, status); }
  void piece(std::string_view data) override { onPiece_(data); }

 private:
  std::initializer_list<int> accepted_;
  const std::function<void(std::string_view)>& onPiece_;
};

}  // namespace

std::optional<CallResult> requestOrReport(std::string_view method, std::string_view relUrl,
                                          std::initializer_list<int> accepted,
                                          const std::function<void(std::string_view)>& onPiece) {
  if (auto error = pxClient.loadLoginFile()) {
    failedLoad(*error);
    return std::nullopt;
  }
  AcceptedBody stream(accepted, onPiece);
  // Without onPiece, no stream is passed to call.
  CallResult result = pxClient.call(method, relUrl, nullptr, "text/xml", onPiece ? &stream : nullptr);
  if (result.error) {
    failedCall(pxClient, *result.error);
    return std::nullopt;
  }
  if (!isAccepted(accepted, result.status)) {
    unexpectedStatus(pxClient, result.status);
    return std::nullopt;
  }
  return result;
}

std::optional<std::string> pathSegment(std::string_view name) {
  // Dot segments are refused before escaping, and any other name is escaped.
  if (url::isDotSegment(name)) return std::nullopt;
  return url::escape(name, url::Part::Segment);
}

}  // namespace cmd
