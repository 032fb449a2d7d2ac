// The road every requesting command shares: load the login file, send one
// request, accept only some status codes.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

#include "cmd/pxclient.h"

namespace cmd {

// Loads the login file into pxClient and sends the request. On a failed
// load, a failed request or a status not in `accepted` it prints the
// standard reaction and gives nothing (the command then ends with status 1).
std::optional<CallResult> requestOrReport(std::string_view method, std::string_view relUrl,
                                          std::initializer_list<int> accepted);

}  // namespace cmd
