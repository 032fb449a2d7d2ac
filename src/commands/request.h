// The two roads to the server. `exchangeQuietly` sends one operation for a
// session and gives what came back, presenting nothing (completion, login,
// status); `requestPresentingFailures` takes the run's session, sends one
// operation and hands every failure (no session, failed exchange, status the
// operation does not accept) to the run's presenter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands/context.h"
#include "session/operations.h"
#include "session/transport.h"

namespace commands {

using PieceSink = std::function<void(std::string_view)>;

// Sends `operation` to `path` (operationPath) for `session`. The body of an
// answer the operation accepts may be handed to `onPiece` piece by piece as it
// arrives instead of being kept (the result's `streamed` says whether it
// was); the transfer still runs to its end, so that a broken one fails.
session::CallResult exchangeQuietly(session::Transport& transport, const session::StoredSession& session,
                                    const session::Operation& operation, std::string_view path,
                                    const PieceSink& onPiece = {}, const session::SecretBody* body = nullptr);

// The failure that stands for the problem of a loaded session.
Failure sessionFailure(const session::LoadedSession& loaded);
// Whether that problem is a session or time limit the environment names
// wrongly (PX_URL, PX_TOKEN, PX_TIMEOUT), which every command refuses.
bool isEnvironmentProblem(const session::LoadedSession& loaded);

// exchangeQuietly with the run's session, or nothing once a failure was
// presented.
std::optional<session::CallResult> requestPresentingFailures(Context& context, const session::Operation& operation,
                                                             std::string_view path, const PieceSink& onPiece = {});

// `name` as exactly one segment of a request path, escaped so that the server
// decodes what was typed. Nothing for "." and "..": resolution, or a server
// that decodes before it resolves, would move along the path instead.
std::optional<std::string> pathSegment(std::string_view name);

// The failure of a name that cannot stand in a request path; `what` is
// "project" or "server".
Failure invalidName(std::string_view what, std::string_view name);

}  // namespace commands
