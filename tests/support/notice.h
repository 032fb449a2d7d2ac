// The framed notices px prints around its messages: a line of asterisks, the
// text between two asterisks, a line of asterisks and a blank line.
#pragma once

#include <string>

namespace testsupport {

inline std::string notice(const std::string& text) {
  std::string border(text.size() + 2, '*');
  return border + "\n*" + text + "*\n" + border + "\n\n";
}

// The notice of a successful login to `url`.
inline std::string loggedIn(const std::string& url) { return notice(" Successfully logged in to '" + url + "' "); }

// What a logout that ended a session prints.
inline const std::string kLoggedOut = "\n\n" + notice(" Successfully logged out from Plexaro. ");

}  // namespace testsupport
