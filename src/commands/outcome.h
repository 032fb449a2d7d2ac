// What a command found, as its handler hands it to the run's presenter:
// failures as kinds with their data, result pages, the session's state and
// notices. Listed records go to the presenter one by one (presenter.h).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/result_page.h"

namespace commands {

enum class FailureKind {
  kUsage,               // the arguments do not fit: `text` is the command's usage text
  kNoHome,              // the login file cannot be found: `text` says why
  kNoSession,           // there is no login file
  kInvalidSession,      // the login file holds no session
  kNoUrl,               // the session names no server
  kNoToken,             // the session holds no token (`server`)
  kTransport,           // the exchange failed: `server`, `text`
  kUnacceptedStatus,    // the server answered `status`, which the command does not take (`server`)
  kUndecodable,         // the answer could not be read: `text` is the reader's message
  kInvalidName,         // `name` cannot stand in a request path; `what` is "project" or "server"
  kMalformedTarget,     // `name` is not SERVER.INSTALLATION.CONFIGURATION
  kInvalidJobPlanId,    // the job plan ID is not a number
  kBadUrl,              // login: the URL cannot be parsed (`text`)
  kCannotReadPassword,  // login: `text` says why
  kCredentialsRefused,  // login: the server answered `status` (`server`)
  kTokenNotStorable,    // login: the token is not UTF-8
  kFileError,           // the login file cannot be written or removed (`text`)
  kTokenRequestFailed,  // login: the token request failed in the HTTP client (`server`, `text`)
  kMissingVariable,     // only one of PX_URL and PX_TOKEN is set: `text` names the unset one
  kBadUrlVariable,      // PX_URL does not parse: `text` is the parser's message, password masked
  kBadToken,            // PX_TOKEN cannot be sent as a header: `text` says why
  kBadTimeout,          // PX_TIMEOUT is not a number of seconds above 0: `text` is its value
};

struct Failure {
  Failure(FailureKind failureKind, std::string failureText = {}, std::string serverText = {}, int statusCode = 0,
          std::string nameText = {}, std::string whatText = {})
      : kind(failureKind),
        text(std::move(failureText)),
        server(std::move(serverText)),
        status(statusCode),
        name(std::move(nameText)),
        what(std::move(whatText)) {}

  FailureKind kind;
  std::string text;
  std::string server;  // the server's URL, any password masked, or "<nil>"
  int status = 0;
  std::string name;
  std::string what;
  // A transport failure of an exchange that may change something on the
  // server and ran out of time after it was sent.
  bool mayHaveActed = false;
};

// A result page, as the server sent it.
struct PageOutcome {
  enum class Kind { kTargets, kDeployment, kJobPlanRun };
  Kind kind = Kind::kTargets;
  int status = 0;
  std::vector<session::Item> items;
  // Deployments: whether the server knew the target, which is named here.
  bool targetFound = true;
  std::string target;
};

// The state of the stored session, as `status` finds it.
struct SessionState {
  enum class State {
    kNone,         // no login file
    kInvalid,      // a login file without a session
    kIncomplete,   // a session without a URL or without a token
    kUnreachable,  // the exchange failed: `error`
    kRefused,      // the server answered `code`
    kAccepted,
  };
  State state = State::kNone;
  bool fromEnvironment = false;    // the session is held in PX_URL and PX_TOKEN
  std::optional<std::string> url;  // any password masked
  std::string userName;
  int code = 0;
  std::string error;
};

enum class NoticeKind {
  kTryingToLogIn,  // `text`: the typed URL, any password masked
  kLoggedIn,       // `text`: the server
  kLoggedOut,
  kNoSessionToEnd,
  kNoFileToRemove,  // logout of a session held in the environment
};

struct Notice {
  NoticeKind kind;
  std::string text = {};
};

}  // namespace commands
