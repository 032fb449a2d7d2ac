// Test helper: every field of a URL record on one line, so that a mismatch
// shows all fields at once.
#pragma once

#include <string>

#include "url/url.h"

namespace url {

inline std::string describe(const Url& u) {
  std::string user = "none";
  if (u.User) {
    user = "{" + u.User->username + (u.User->hasPassword ? ":" + u.User->password : "") + "}";
  }
  return "Scheme=" + u.Scheme + " Opaque=" + u.Opaque + " User=" + user + " Host=" + u.Host + " Path=" + u.Path +
         " RawPath=" + u.RawPath + " ForceQuery=" + (u.ForceQuery ? "true" : "false") + " RawQuery=" + u.RawQuery +
         " Fragment=" + u.Fragment + " RawFragment=" + u.RawFragment;
}

}  // namespace url
