// The standard reactions of the commands to failures. Each prints its
// fixed output on standard output and gives the exit status 1.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "cmd/pxclient.h"

namespace cmd {

// The login file could not be loaded: its message and an empty line.
int failedLoad(const base::Error& error);
// `call` failed: the server and the error's text.
int failedCall(const PXClient& client, const base::Error& error);
// The server answered with a status code the command does not accept: the
// server, the code with its reason phrase, and the advice to log in again.
int unexpectedStatus(const PXClient& client, int status);
// A name that cannot stand in a request path ("." or ".."); `kind` is
// "project" or "server".
int invalidName(std::string_view kind, std::string_view name);
// The answer could not be decoded: the decoder's message.
int failedDecode(const base::Error& error);

// "Unable to connect to server '<server>'.\n"
std::string unableToConnect(const PXClient& client);
// "Server returned response code <code>: <reason phrase>\n"
std::string responseCodeLine(int status);
// The lines of an unaccepted status, as `unexpectedStatus` prints them.
std::string unexpectedStatusText(const PXClient& client, int status);

}  // namespace cmd
