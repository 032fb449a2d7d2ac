// The road every requesting command shares: the login file, one request,
// the accepted status codes, and the standard reactions to failures. Each
// reaction prints its fixed output and makes the command end with status 1.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "commands/context.h"
#include "session/client.h"
#include "session/source.h"

namespace commands {

// The client's call, once it is sure the client holds a server URL and a
// token: without them the call fails with the message that asks for a new
// login.
session::CallResult callServer(const session::Client& client, std::string_view method, std::string_view relUrl,
                               std::string_view contentType, const session::SecretBody* body = nullptr,
                               http::BodyStream* stream = nullptr);

// callServer for a request that sends no body and asks for XML. The body of
// an answer with a status in `accepted` may be handed to `onPiece` piece by
// piece as it arrives instead of being kept (the result's `streamed` says
// whether it was). Prints nothing.
session::CallResult sendRequest(const session::Client& client, std::string_view method, std::string_view relUrl,
                                std::initializer_list<int> accepted,
                                const std::function<void(std::string_view)>& onPiece = {});

// The login file's path, or nothing after printing why there is none.
std::optional<std::string> loginFileOrReport(const Context& context);
// Where this run's session comes from, or nothing after printing why the
// environment names none that can be used.
std::optional<session::Source> sessionOrReport(const Context& context);

// Loads the login file into the context's client and sends the request. On a
// failed load, a failed request or a status not in `accepted` it prints the
// standard reaction and gives nothing. With `onPiece`, the body of an answer
// with an accepted status may be handed to it piece by piece as it arrives
// instead of being kept; the result's `streamed` says whether it was. The
// transfer still runs to its end, so that a broken one is reported as such.
std::optional<session::CallResult> requestOrReport(Context& context, std::string_view method, std::string_view relUrl,
                                                   std::initializer_list<int> accepted,
                                                   const std::function<void(std::string_view)>& onPiece = {});

// `name` as exactly one segment of a request path, escaped so that the server
// decodes what was typed. Nothing for "." and "..": resolution, or a server
// that decodes before it resolves, would move along the path instead.
std::optional<std::string> pathSegment(std::string_view name);

// A name that cannot stand in a request path ("." or ".."); `kind` is
// "project" or "server".
int invalidName(const Context& context, std::string_view kind, std::string_view name);
// The call failed: the server and the error's text.
int failedCall(const Context& context, const base::Error& error);
// The same, for a call that may have changed something on the server and
// ran out of time: a line says that it may have been carried out.
int failedCall(const Context& context, const session::CallResult& result, std::string_view method);
// The server, the error's text and `note` (whole lines, or empty).
int failedCall(const Context& context, const base::Error& error, std::string_view note);
// The answer could not be decoded: the decoder's message.
int failedDecode(const Context& context, const base::Error& error);

}  // namespace commands
