// The framed notice: one line of text in a box of asterisks.
#pragma once

#include <string>
#include <string_view>

namespace commands {

// The box for `text` (which begins and ends with a space): a line of
// asterisks, "*" + text + "*", a line of asterisks, an empty line. The
// width counts code points; a byte outside valid UTF-8 counts as one.
std::string framedNotice(std::string_view text);

}  // namespace commands
