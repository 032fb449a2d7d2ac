/*
 * Sends one session operation through the transport and turns each way it can fail into a Failure.
 * exchangeQuietly wraps the piece callback in AcceptedBody so that only accepted answers stream.
 * requestPresentingFailures checks the loaded session first, then the transport error, then the
 * status, and hands the first failure it finds to context.fail before returning nothing.
 * pathSegment and invalidName serve commands that build paths from typed names.
 */
#include "commands/request.h"

#include "url/escape.h"

namespace commands {
namespace {

// Streams the body of an accepted answer only: the others are reported,
// which may need the whole body.
class AcceptedBody final : public http::BodyStream {
 public:
  // Both are held by reference, so the operation and the callback must outlive the stream;
  // exchangeQuietly keeps it on its stack only for the one exchange call.
  AcceptedBody(const session::Operation& operation, const PieceSink& onPiece)
      : operation_(operation), onPiece_(onPiece) {}
  bool takes(int status) override { return session::accepts(operation_, status); }
  void piece(std::string_view data) override { onPiece_(data); }

 private:
  const session::Operation& operation_;
  const PieceSink& onPiece_;
};

}  // namespace

session::CallResult exchangeQuietly(session::Transport& transport, const session::StoredSession& session,
                                    const session::Operation& operation, std::string_view path,
                                    const PieceSink& onPiece, const session::SecretBody* body) {
  AcceptedBody stream(operation, onPiece);
  // With an empty onPiece the transport is given no stream at all.
  return transport.exchange(session, operation.method, path, body, operation.contentType, onPiece ? &stream : nullptr);
}

Failure sessionFailure(const session::LoadedSession& loaded) {
  // The problem is dereferenced without a check, so callers must only pass a session whose problem
  // is set. kNoToken breaks to the final return, which carries the server text just as kNoUrl
  // does.
  switch (*loaded.problem) {
    case session::SessionProblem::kNoHome: return {FailureKind::kNoHome, loaded.problemText};
    case session::SessionProblem::kMissing: return {FailureKind::kNoSession};
    case session::SessionProblem::kInvalid: return {FailureKind::kInvalidSession};
    case session::SessionProblem::kNoUrl: return {FailureKind::kNoUrl, "", session::serverText(loaded.session)};
    case session::SessionProblem::kNoToken: break;
    case session::SessionProblem::kMissingVariable: return {FailureKind::kMissingVariable, loaded.problemText};
    case session::SessionProblem::kBadUrl: return {FailureKind::kBadUrlVariable, loaded.problemText};
    case session::SessionProblem::kBadToken: return {FailureKind::kBadToken, loaded.problemText};
    case session::SessionProblem::kBadTimeout: return {FailureKind::kBadTimeout, loaded.problemText};
  }
  return {FailureKind::kNoToken, "", session::serverText(loaded.session)};
}

std::optional<session::CallResult> requestPresentingFailures(Context& context, const session::Operation& operation,
                                                             std::string_view path, const PieceSink& onPiece) {
  if (context.session.problem) {
    context.fail(sessionFailure(context.session));
    return std::nullopt;
  }
  session::CallResult result = exchangeQuietly(context.transport, context.session.session, operation, path, onPiece);
  const std::string server = session::serverText(context.session.session);
  if (result.error) {
    Failure failure{FailureKind::kTransport, result.error->message, server};
    // A request that is safe to repeat changed nothing; any other one may
    // have been carried out before the time ran out.
    failure.mayHaveActed = result.timedOut && operation.method != "GET" && operation.method != "HEAD";
    context.fail(std::move(failure));
    return std::nullopt;
  }
  // A transport success can still carry a status the operation does not accept; that status goes
  // into the failure.
  if (!session::accepts(operation, result.status)) {
    context.fail({FailureKind::kUnacceptedStatus, "", server, result.status});
    return std::nullopt;
  }
  return result;
}

std::optional<std::string> pathSegment(std::string_view name) {
  // The check runs on the name as typed, before any escaping.
  if (url::isDotSegment(name)) return std::nullopt;
  return url::escape(name, url::Part::Segment);
}

bool isEnvironmentProblem(const session::LoadedSession& loaded) {
  using Problem = session::SessionProblem;
  // Comparing the optional problem with each value gives false when no problem is set, so a usable
  // session is never an environment problem.
  return loaded.problem == Problem::kMissingVariable || loaded.problem == Problem::kBadUrl ||
         loaded.problem == Problem::kBadToken || loaded.problem == Problem::kBadTimeout;
}

Failure invalidName(std::string_view what, std::string_view name) {
  // The empty message, the empty server text and the zero status are positional fields that come
  // before the name and its kind.
  return {FailureKind::kInvalidName, "", "", 0, std::string(name), std::string(what)};
}

}  // namespace commands
