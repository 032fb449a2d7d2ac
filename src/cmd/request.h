// The road every requesting command shares: load the login file, send one
// request, accept only some status codes.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cmd/pxclient.h"

namespace cmd {

// Loads the login file into pxClient and sends the request. On a failed
// load, a failed request or a status not in `accepted` it prints the
// standard reaction and gives nothing (the command then ends with status 1).
// With `onPiece`, the body of an answer with an accepted status may be
// handed to it piece by piece as it arrives instead of being kept; the
// result's `streamed` says whether it was. The transfer still runs to its
// end, so that a broken one is reported as such.
std::optional<CallResult> requestOrReport(std::string_view method, std::string_view relUrl,
                                          std::initializer_list<int> accepted,
                                          const std::function<void(std::string_view)>& onPiece = {});

// `name` as exactly one segment of a request path, escaped so that the server
// decodes what was typed. Nothing for "." and "..": resolution, or a server
// that decodes before it resolves, would move along the path instead.
std::optional<std::string> pathSegment(std::string_view name);

}  // namespace cmd
