// The JSON forms of the stored session.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "session/stored_session.h"

namespace session {

// The compact form with `password`: the body of the token request (and, with
// the mask as the password, its trace).
std::string compactJson(const StoredSession& session, std::string_view password);

// The login file's form: tab-indented, the password always "".
std::string fileJson(const StoredSession& session);

// Fills `session` from a login file's content; a password in it is checked
// for its type and dropped.
base::Status decodeClientJson(std::string_view content, StoredSession& session);

}  // namespace session
