// The JSON forms of the client record.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "session/client.h"

namespace session {

// The compact form: the body of the token request. With `maskPassword` the
// password is replaced by the mask (for the trace).
std::string compactJson(const Client& client, bool maskPassword);

// The login file's form: tab-indented, the password always "".
std::string fileJson(const Client& client);

// Fills `client` from a login file's content.
base::Status decodeClientJson(std::string_view content, Client& client);

}  // namespace session
