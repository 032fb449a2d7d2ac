// Text that came from outside (a server's answer, a URL) as it may be given
// to a terminal. Such text must not steer the terminal: a carriage return
// would let it write over what was printed before it, an escape or a C1
// control (U+009B is a one-byte CSI on many terminals) could move the cursor
// or clear the screen, and the bidirectional controls reorder what a line
// shows. Bytes that are not well-formed UTF-8 are passed to no terminal raw
// either.
#pragma once

#include <string>
#include <string_view>

namespace base {

// Whether `c` steers a terminal instead of showing: the C0 controls, DEL,
// the C1 controls (U+0080..U+009F) and the bidirectional embedding,
// override and isolate controls (U+202A..U+202E, U+2066..U+2069).
bool isTerminalControl(char32_t c);

// `text` with every terminal control (line breaks and tabs too) and every
// byte that is not part of well-formed UTF-8 shown as U+FFFD.
std::string printableText(std::string_view text);

}  // namespace base
