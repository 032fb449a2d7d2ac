// px status: checks whether the stored session still works.
#include "commands/context.h"
#include "commands/request.h"

namespace commands {

// Reports a state, so every outcome but a session the environment names
// wrongly (or a home directory that cannot be found) ends with status 0.
int runStatus(Context& context, const cli::Args&) {
  const session::LoadedSession& loaded = context.session;
  SessionState state;
  if (loaded.session.url) state.url = session::serverText(loaded.session);
  state.userName = loaded.session.userName;
  using Problem = session::SessionProblem;
  using State = SessionState::State;
  state.fromEnvironment = loaded.fromEnvironment;
  if (loaded.problem == Problem::kNoHome || isEnvironmentProblem(loaded)) return context.fail(sessionFailure(loaded));
  if (loaded.problem == Problem::kMissing) {
    state = SessionState{};
  } else if (loaded.problem == Problem::kInvalid) {
    state = SessionState{};
    state.state = State::kInvalid;
  } else if (loaded.problem) {
    state.state = State::kIncomplete;
  } else {
    const session::CallResult check = exchangeQuietly(context.transport, loaded.session, session::kCheckSession,
                                                      session::operationPath(session::kCheckSession));
    if (check.error) {
      state.state = State::kUnreachable;
      state.error = check.error->message;
    } else if (!session::accepts(session::kCheckSession, check.status)) {
      state.state = State::kRefused;
      state.code = check.status;
    } else {
      state.state = State::kAccepted;
    }
  }
  context.presenter().sessionState(state);
  return 0;
}

}  // namespace commands
