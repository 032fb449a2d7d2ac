// Plain text made safe for roff input.
#pragma once

#include <string>
#include <string_view>

namespace man {

// Text that roff shows literally, for use inside a line: backslashes become
// \e, every "-" becomes \- (so that options print as the ASCII minus sign),
// and non-ASCII characters become \[uXXXX]. `text` must hold no line break.
std::string escapeText(std::string_view text);

// A whole input line: escapeText, and a leading "." or "'" (which would start
// a request) guarded with \&.
std::string escapeLine(std::string_view text);

// `text` escaped (escapeText) and set in bold (\fB...\fR) or italic
// (\fI...\fR); safe at the start of a line.
std::string bold(std::string_view text);
std::string italic(std::string_view text);

}  // namespace man
