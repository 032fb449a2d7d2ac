/*
 * Decides which child commands are shown by recursing down the tree. A command counts when it is
 * not hidden and either has a handler or leads to some such command that does.
 */
#include "cli/command_list.h"

#include <algorithm>

namespace cli {

bool isAvailable(const Command& command) {
  if (command.hidden()) return false;
  if (command.parent() && command.parent()->helpCommand() == &command) return false;
  // A non-runnable group whose children are all unavailable is itself unavailable, so empty groups
  // drop out of lists.
  return command.runnable() || hasAvailableChildren(command);
}

bool hasAvailableChildren(const Command& command) {
  const std::vector<Command*>& children = command.commands();
  return std::any_of(children.begin(), children.end(), [](const Command* child) { return isAvailable(*child); });
}

std::vector<Command*> listedChildren(const Command& command) {
  std::vector<Command*> listed;
  for (Command* child : command.commands()) {
    // The help command fails isAvailable(), so it is added back here to stay listed.
    if (isAvailable(*child) || command.helpCommand() == child) listed.push_back(child);
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Command* a, const Command* b) { return a->name() < b->name(); });
  return listed;
}

}  // namespace cli
