// Asking the user for a secret on the terminal.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace base {

// Writes `prompt` to the terminal of standard input (which must be one),
// reads one line there with echo turned off and gives it without its line
// break. The terminal's settings are restored before this returns, also
// when SIGINT, SIGTERM or SIGHUP cut the reading short; such a signal then
// takes its usual effect. When the job is stopped meanwhile (SIGTSTP,
// SIGTTIN, SIGTTOU), the settings are restored before the process stops;
// once it continues in the foreground, echo goes off again, and `startOver`
// and the prompt are written: the line is read anew from its start.
base::Result<std::string> readSecretFromTerminal(std::string_view prompt, std::string_view startOver);

}  // namespace base
