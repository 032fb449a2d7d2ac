// Percent-escaping of the parts of a URL, and quoting of text for messages.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace url {

// The part of a URL a text belongs to; each allows its own characters
// unescaped. All allow the unreserved characters and the sub-delims.
enum class Part {
  Path,        // also ":" "@" "/"
  Segment,     // one path segment: also ":" "@", but not "/"
  Fragment,    // also ":" "@" "/" "?"
  QueryValue,  // a name or value of a "name=value&..." query: as Fragment,
               // but not "&" (it separates the pairs), "+" (read as a space
               // by form decoders) nor "?" (some servers refuse a second "?"
               // in a request target)
  Userinfo,    // a user name or a password: nothing more (":" separates them)
  Host,        // also ":"
};

// Whether byte c may appear unescaped in the part.
bool allowed(unsigned char c, Part part);

// Appends c as "%" and two upper-case hex digits.
void appendPercent(std::string& out, unsigned char c);

// Escapes every byte the part does not allow as "%" and two upper-case hex
// digits.
std::string escape(std::string_view text, Part part);

// Decodes "%XX" escapes; a "%" without two hex digits after it is an error
// `invalid URL escape "%.."`.
base::Result<std::string> unescape(std::string_view text);

// Whether every byte is allowed in the part or belongs to a well-formed escape.
bool validEncoded(std::string_view text, Part part);

// The text in double quotes for messages: quote, backslash and ASCII control
// bytes written as backslash escapes, the other terminal controls (C1 and
// bidirectional controls, base::isTerminalControl) and bytes that are not
// well-formed UTF-8 as U+FFFD, all other characters as they are (base::quote).
std::string quote(std::string_view text);

}  // namespace url
