// The standard reactions of the commands to failures. Each prints its
// fixed output on standard output and gives the exit status 1.
#pragma once

#include "base/result.h"
#include "cmd/pxclient.h"

namespace cmd {

// The login file could not be loaded: its message and an empty line.
int failedLoad(const base::Error& error);
// `call` failed: the server and the error's text.
int failedCall(const PXClient& client, const base::Error& error);
// The server answered with a status code the command does not accept.
int unexpectedStatus(const PXClient& client);
// The answer could not be decoded: the decoder's message.
int failedDecode(const base::Error& error);

// "Unable to connect to server '<server>'.\n"
std::string unableToConnect(const PXClient& client);

}  // namespace cmd
