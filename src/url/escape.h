// Percent-escaping of the parts of a URL, and quoting of text for messages.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace url {

// The part of a URL a text belongs to; each allows its own characters
// unescaped. All allow the unreserved characters and the sub-delims.
enum class Part {
  Path,      // also ":" "@" "/"
  Fragment,  // also ":" "@" "/" "?"
  Userinfo,  // a user name or a password: nothing more (":" separates them)
  Host,      // also ":"
};

// Whether byte c may appear unescaped in the part.
bool allowed(unsigned char c, Part part);

// Escapes every byte the part does not allow as "%" and two upper-case hex
// digits.
std::string escape(std::string_view text, Part part);

// Decodes "%XX" escapes; a "%" without two hex digits after it is an error
// `invalid URL escape "%.."`.
base::Result<std::string> unescape(std::string_view text);

// Whether every byte is allowed in the part or belongs to a well-formed escape.
bool validEncoded(std::string_view text, Part part);

// The text in double quotes, with quote, backslash, control bytes and bytes
// outside valid UTF-8 written as backslash escapes.
std::string quoted(std::string_view text);

}  // namespace url
