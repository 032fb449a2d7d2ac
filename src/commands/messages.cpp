/*
 * Builds the text of every failure, notice and session state from small shared pieces:
 * unableToConnect and responseCodeLine open the connection messages, which unacceptedStatus,
 * credentialsRefused, tokenRequestFailed, failureText and sessionStateText complete with the
 * header's fixed advice texts. failureText, noticeText and sessionStateText are what a presenter
 * calls, each a switch over the kinds in outcome.h that picks one builder. Framed notices get
 * their box of asterisks from framedNotice. Several texts end in "\n\n", leaving an empty line
 * after them.
 */
#include "commands/messages.h"

#include "base/quote.h"
#include "cli/quote.h"
#include "commands/notice.h"
#include "http/reason_phrase.h"

namespace commands::messages {

std::string unableToConnect(std::string_view server) {
  return "Unable to connect to server '" + std::string(server) + "'.\n";
}

// The line carries the status number and the phrase http::reasonPhrase gives for it, for example
// "Server returned response code 401: " followed by that phrase and a newline.
std::string responseCodeLine(int status) {
  return "Server returned response code " + std::to_string(status) + ": " + std::string(http::reasonPhrase(status)) +
         "\n";
}

// Three lines in this order: connection, code, advice. kNewLoginNeeded already ends in a newline,
// so the extra "\n" leaves an empty line after the message.
std::string unacceptedStatus(std::string_view server, int status) {
  return unableToConnect(server) + responseCodeLine(status) + std::string(kNewLoginNeeded) + "\n";
}

// For example ("project", "..") gives "Invalid project name '..'", then "The project name cannot
// be '.' or '..'." and an empty line.
std::string invalidName(std::string_view kind, std::string_view name) {
  const std::string k(kind);
  return "Invalid " + k + " name '" + std::string(name) + "'\nThe " + k + " name cannot be '.' or '..'.\n\n";
}

// The spaces around the server are the padding framedNotice expects inside its asterisks.
std::string loggedIn(std::string_view server) {
  return framedNotice(" Successfully logged in to '" + std::string(server) + "' ");
}

std::string loggedOut() { return framedNotice(" Successfully logged out from Plexaro. "); }

std::string noSessionToEnd() {
  return framedNotice(" WARNING: No login session found. Please, perform a login before requesting any action. ");
}

std::string tryingToLogIn(std::string_view typedUrl) {
  return "Trying to log in to '" + std::string(typedUrl) + "'...\n\n";
}

std::string cannotReadPassword(std::string_view reason) {
  return "Cannot read the password: " + std::string(reason) + "\n";
}

// The first two lines are the same as in unacceptedStatus, but the advice is to check the
// credentials instead of logging in again.
std::string credentialsRefused(std::string_view server, int status) {
  return unableToConnect(server) + responseCodeLine(status) + "Please check the credentials.\n\n";
}

std::string tokenRequestFailed(std::string_view server, std::string_view reason) {
  std::string line(reason);
  // Line breaks in the client's reason become spaces, so it fills exactly one line between the
  // connection line and kNoToken: "timed out\r\nretry" becomes "timed out  retry", with two
  // spaces.
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return unableToConnect(server) + line + "\n" + std::string(kNoToken) + "\n\n";
}

std::string cannotWrite(std::string_view reason) {
  return "Error: cannot write to standard output: " + std::string(reason) + "\n";
}

namespace {

// The environment names no usable session, or no usable time limit.
std::string environmentFailure(FailureKind kind, const std::string& detail) {
  switch (kind) {
    case FailureKind::kMissingVariable: {
      // `detail` names the unset variable and `other` the set one. "PX_TOKEN" gives "Set PX_TOKEN,
      // or unset PX_URL". Any detail other than "PX_URL" gets "PX_URL" as `other`.
      const std::string other = detail == "PX_URL" ? "PX_TOKEN" : "PX_URL";
      return detail + " is not set: a session from the environment needs both PX_URL and PX_TOKEN.\nSet " + detail +
             ", or unset " + other + " to use the login file.\n\n";
    }
    case FailureKind::kBadUrlVariable: return "Invalid PX_URL: " + detail + "\n\n";
    case FailureKind::kBadToken: return "PX_TOKEN cannot be sent to the server: " + detail + ".\n\n";
    default: break;
  }
  // Any other kind lands here. failureText passes in only the four environment kinds, so only
  // kBadTimeout reaches this line, with the raw PX_TIMEOUT value as `detail`.
  return "Invalid PX_TIMEOUT " + base::quote(detail) +
         ": give the time limit in seconds, a number greater than 0 and at most 1000000 (for example 30 or 2.5).\n\n";
}

}  // namespace

std::string deploying(std::string_view project, std::string_view target, std::string_view package) {
  return "[DEBUG] Deploying '" + std::string(project) + "' to '" + std::string(target) + "' with package '" +
         std::string(package) + "'...\n";
}

std::string malformedTarget(std::string_view target) {
  return "Invalid target name '" + std::string(target) +
         "'\nThe target name has to include the server, the\ninstallation and the configuration "
         "names:\n    e.g. SERVER.INSTALLATION.CONFIGURATION\n\n";
}

std::string unknownTarget(std::string_view target) {
  return "Invalid target name '" + std::string(target) + "'\nPlease check the server and the installation names.\n";
}

std::string noInstallations(std::string_view server) {
  // There is no trailing newline: like the header's kNo* texts, this is the single cell of an
  // empty table.
  return "No installations available to show for server '" + std::string(server) + "'";
}

std::string unknownOutputFormat(std::string_view format) {
  return "Error: invalid output format " + cli::quote(format) + ": use table, json or tsv\n";
}

// kUsage text goes out untouched because it is already the whole usage text. Kinds that carry only
// a reader or system message get one newline through `line`. For kTransport with mayHaveActed
// false, the empty string stands in place of kMayHaveStarted, so the message ends with an empty
// line right after the reason.
std::string failureText(const Failure& failure) {
  const auto line = [](std::string_view text) { return std::string(text) + "\n"; };
  switch (failure.kind) {
    case FailureKind::kUsage: return failure.text;
    case FailureKind::kNoHome:
    case FailureKind::kUndecodable:
    case FailureKind::kBadUrl:
    case FailureKind::kFileError: return line(failure.text);
    case FailureKind::kNoSession: return line(kNoSession);
    case FailureKind::kInvalidSession: return line(kInvalidSession);
    case FailureKind::kNoUrl: return unableToConnect(failure.server) + std::string(kNoUrl) + "\n\n";
    case FailureKind::kNoToken: return unableToConnect(failure.server) + std::string(kNoToken) + "\n\n";
    case FailureKind::kTransport:
      return unableToConnect(failure.server) + failure.text + "\n" +
             (failure.mayHaveActed ? std::string(kMayHaveStarted) : std::string()) + "\n";
    case FailureKind::kTokenRequestFailed: return tokenRequestFailed(failure.server, failure.text);
    case FailureKind::kMissingVariable:
    case FailureKind::kBadUrlVariable:
    case FailureKind::kBadToken:
    case FailureKind::kBadTimeout: return environmentFailure(failure.kind, failure.text);
    case FailureKind::kUnacceptedStatus: return unacceptedStatus(failure.server, failure.status);
    case FailureKind::kInvalidName: return invalidName(failure.what, failure.name);
    case FailureKind::kMalformedTarget: return malformedTarget(failure.name);
    case FailureKind::kInvalidJobPlanId: return std::string(kInvalidJobPlanId);
    case FailureKind::kCannotReadPassword: return cannotReadPassword(failure.text);
    case FailureKind::kCredentialsRefused: return credentialsRefused(failure.server, failure.status);
    case FailureKind::kTokenNotStorable: return std::string(kTokenNotStorable);
  }
  return {};
}

std::string noticeText(const Notice& notice) {
  switch (notice.kind) {
    case NoticeKind::kTryingToLogIn: return tryingToLogIn(notice.text);
    case NoticeKind::kLoggedIn: return loggedIn(notice.text);
    case NoticeKind::kLoggedOut: return loggedOut();
    case NoticeKind::kNoSessionToEnd: return noSessionToEnd();
    case NoticeKind::kNoFileToRemove: return std::string(kNoFileToRemove);
  }
  return {};
}

// A missing URL shows as "<nil>". An environment session prints kEnvironmentSession, then the same
// state as if it came from the file. The copy clears fromEnvironment, so the recursion stops after
// one level. kIncomplete and kUnreachable share one text, and `error` is not part of it.
std::string sessionStateText(const SessionState& state) {
  const std::string server = state.url.value_or("<nil>");
  if (state.fromEnvironment) {
    SessionState fromFile = state;
    fromFile.fromEnvironment = false;
    return std::string(kEnvironmentSession) + sessionStateText(fromFile);
  }
  switch (state.state) {
    case SessionState::State::kNone: return std::string(kNoSession) + "\n";
    case SessionState::State::kInvalid: return std::string(kInvalidSession) + "\n";
    case SessionState::State::kIncomplete:
    case SessionState::State::kUnreachable: return unableToConnect(server) + std::string(kNewLoginNeeded) + "\n";
    case SessionState::State::kRefused: return unacceptedStatus(server, state.code);
    case SessionState::State::kAccepted: return loggedIn(server);
  }
  return {};
}

}  // namespace commands::messages
