// Every text the commands show the user, apart from the tables' contents.
#pragma once

#include <string>
#include <string_view>

#include "commands/outcome.h"

namespace commands::messages {

inline constexpr std::string_view kNewLoginNeeded = "Please, perform a new login before requesting any action.\n";

// The login file is missing, or does not hold a client record.
inline constexpr std::string_view kNoSession =
    "No login session found!\nPlease, perform a login before requesting any action.\n";
inline constexpr std::string_view kInvalidSession =
    "Invalid login session found!\nPlease, perform a new login before requesting any action.\n";
// The login file holds no server URL, or no token.
inline constexpr std::string_view kNoUrl =
    "No URL found in login session.\nPlease, perform a new login before requesting any action.\n";
inline constexpr std::string_view kNoToken =
    "No authentication token found in login session.\nPlease, perform a new login before "
    "requesting any action.\n";

// "Unable to connect to server '<server>'.\n"; `server` has its password
// masked already.
std::string unableToConnect(std::string_view server);

// The session held in PX_URL and PX_TOKEN: what status says before its
// result, and what logout says instead of removing a file.
inline constexpr std::string_view kEnvironmentSession = "Session from the environment: PX_URL and PX_TOKEN.\n";
inline constexpr std::string_view kNoFileToRemove =
    "The session comes from PX_URL and PX_TOKEN: there is no login file to remove.\n"
    "Unset both variables to end this session.\n\n";
// An exchange that changes something ran out of time after it was sent.
inline constexpr std::string_view kMayHaveStarted =
    "The server may have started the job all the same: check it on the server before running the command "
    "again.\n";

// "Server returned response code <code>: <reason phrase>\n"
std::string responseCodeLine(int status);
// The server answered with a status code the command does not accept: the
// server, the code with its reason phrase, and the advice to log in again.
std::string unacceptedStatus(std::string_view server, int status);
// A name that cannot stand in a request path; `kind` is "project" or "server".
std::string invalidName(std::string_view kind, std::string_view name);

// The framed notices of a session that works and of the end of one.
std::string loggedIn(std::string_view server);
std::string loggedOut();
std::string noSessionToEnd();

// login
inline constexpr const char* kPasswordPrompt = "Password: ";
// Shown before the prompt again when the job was stopped while the password was typed.
inline constexpr const char* kPasswordStartOver = "Typing was interrupted: type the whole password again.\n";
std::string cannotReadPassword(std::string_view reason);
inline constexpr std::string_view kTokenNotStorable =
    "The server's authentication token is not valid UTF-8 and cannot be stored.\n"
    "No login session was saved.\n\n";
std::string tryingToLogIn(std::string_view typedUrl);
std::string credentialsRefused(std::string_view server, int status);
// The token request failed in the HTTP client: the server, the client's
// reason on one line, and the message of the missing token.
std::string tokenRequestFailed(std::string_view server, std::string_view reason);

// deploy
std::string deploying(std::string_view project, std::string_view target, std::string_view package);
std::string malformedTarget(std::string_view target);
std::string unknownTarget(std::string_view target);

// An -o/--output value that names no output format.
std::string unknownOutputFormat(std::string_view format);

// Memory ran out; printed after whatever the command printed so far.
inline constexpr std::string_view kOutOfMemory = "Out of memory: the command was stopped.\n\n";

// Any write to standard output failed, for the system's `reason`.
std::string cannotWrite(std::string_view reason);

// startJobPlan
inline constexpr std::string_view kInvalidJobPlanId = "Invalid job plan ID provided, it must be a numeric value.\n\n";

// The whole text of a failure, of a notice and of the session's state.
std::string failureText(const Failure& failure);
std::string noticeText(const Notice& notice);
std::string sessionStateText(const SessionState& state);

// The one-cell tables of empty listings.
inline constexpr std::string_view kNoServers = "No servers available to show";
inline constexpr std::string_view kNoProjects = "No projects available to show";
inline constexpr std::string_view kNoJobPlans = "No job plans available to show";
std::string noInstallations(std::string_view server);

}  // namespace commands::messages
