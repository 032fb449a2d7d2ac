// Which children a command shows in its command list and offers elsewhere.
#pragma once

#include <vector>

#include "cli/command.h"

namespace cli {

// Not hidden, not the built-in help command, and runnable or with an
// available child: shown in lists, suggested, offered for completion.
bool isAvailable(const Command& command);
bool hasAvailableChildren(const Command& command);
// The available children and the help command, sorted by name (byte order).
std::vector<Command*> listedChildren(const Command& command);

}  // namespace cli
