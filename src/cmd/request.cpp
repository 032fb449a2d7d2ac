#include "cmd/request.h"

#include <algorithm>

#include "cmd/reactions.h"

namespace cmd {

std::optional<CallResult> requestOrReport(std::string_view method, std::string_view relUrl,
                                          std::initializer_list<int> accepted) {
  if (auto error = pxClient.loadLoginFile()) {
    failedLoad(*error);
    return std::nullopt;
  }
  CallResult result = pxClient.call(method, relUrl, nullptr, "text/xml");
  if (result.error) {
    failedCall(pxClient, *result.error);
    return std::nullopt;
  }
  if (std::find(accepted.begin(), accepted.end(), result.status) == accepted.end()) {
    unexpectedStatus(pxClient);
    return std::nullopt;
  }
  return result;
}

}  // namespace cmd
