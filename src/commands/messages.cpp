#include "commands/messages.h"

#include "commands/notice.h"
#include "http/reason_phrase.h"
#include "url/escape.h"

namespace commands::messages {

std::string unableToConnect(const session::Client& client) {
  return "Unable to connect to server '" + session::serverText(client) + "'.\n";
}

std::string sourceFailure(const session::SourceFailure& failure) {
  using Kind = session::SourceFailure::Kind;
  switch (failure.kind) {
    case Kind::kNoHome: return failure.detail + "\n";
    case Kind::kMissingVariable: {
      const std::string_view other =
          failure.detail == session::kUrlVariable ? session::kTokenVariable : session::kUrlVariable;
      return failure.detail + " is not set: a session from the environment needs both PX_URL and PX_TOKEN.\nSet " +
             failure.detail + ", or unset " + std::string(other) + " to use the login file.\n\n";
    }
    case Kind::kBadUrl: return "Invalid PX_URL: " + failure.detail + "\n\n";
    case Kind::kBadToken: return "PX_TOKEN cannot be sent to the server: " + failure.detail + ".\n\n";
    case Kind::kBadTimeout:
      return "Invalid PX_TIMEOUT " + url::quote(failure.detail) +
             ": give the time limit in seconds, a number greater than 0 and at most 1000000 (for example 30 or "
             "2.5).\n\n";
  }
  return failure.detail + "\n";
}

std::string responseCodeLine(int status) {
  return "Server returned response code " + std::to_string(status) + ": " + std::string(http::reasonPhrase(status)) +
         "\n";
}

std::string unacceptedStatus(const session::Client& client, int status) {
  return unableToConnect(client) + responseCodeLine(status) + std::string(kNewLoginNeeded) + "\n";
}

std::string invalidName(std::string_view kind, std::string_view name) {
  const std::string k(kind);
  return "Invalid " + k + " name '" + std::string(name) + "'\nThe " + k + " name cannot be '.' or '..'.\n\n";
}

std::string_view loadFailure(session::LoadFailure failure) {
  return failure == session::LoadFailure::kMissing ? kNoSession : kInvalidSession;
}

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

std::string cannotWrite(std::string_view reason) {
  return "Error: cannot write to standard output: " + std::string(reason) + "\n";
}

std::string credentialsRefused(const session::Client& client, int status) {
  return unableToConnect(client) + responseCodeLine(status) + "Please check the credentials.\n\n";
}

std::string tokenRequestFailed(const session::Client& client, std::string_view reason) {
  std::string line(reason);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return unableToConnect(client) + line + "\n" + std::string(kNoToken) + "\n\n";
}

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
  return "No installations available to show for server '" + std::string(server) + "'";
}

}  // namespace commands::messages
