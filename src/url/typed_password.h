// A URL as a user typed it may hold a password in its user information
// ("scheme://name:password@host/..."). These functions keep that password
// out of messages, whatever characters it holds: also those that end the
// user information early for the parser ("/", "?", "#") and those it quotes
// in its reasons (a broken "%" escape).
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "url/url.h"

namespace url {

// `text` with the password of its user information, as the parser reads the
// authority, replaced by `mask`, as shown in messages: its terminal controls
// and bytes that are not UTF-8 as U+FFFD (base::printableText).
std::string maskParsedPassword(std::string_view text, std::string_view mask);

// `text` with everything that could be meant as a password replaced by
// `mask`: after the first "//", from the first ":" up to the last "@" of the
// whole text, when the name before that ":" holds none of "/?#" (it would
// not be a user name then). Unchanged when there is no such part.
std::string maskTypedPassword(std::string_view text, std::string_view mask);

// parse(text), with a failure that never shows the password: its message
// names the text masked by maskTypedPassword and gives a reason that quotes
// no part of the password. A text that reads as holding a password which the
// parser would take for something else (host, port, path, query, fragment)
// is refused too, as it would be shown and used as such.
base::Result<Url> parseKeepingPasswordHidden(std::string_view text, std::string_view mask);

}  // namespace url
