/*
 * Builds and walks the command tree. Children are linked by pointer, each with a back-pointer to
 * its parent. Names, paths, the root and the usage stream are all found by following parents
 * upward.
 */
#include "cli/command.h"

#include <algorithm>

#include "cli/usage.h"

namespace cli {

Command::Command(std::string use, std::string summary, std::string description, Handler handler)
    : use_(std::move(use)),
      summary_(std::move(summary)),
      description_(std::move(description)),
      handler_(std::move(handler)) {}

void Command::addCommand(Command& child) {
  child.parent_ = this;
  children_.push_back(&child);
}

// The parent link is cleared only when the child was in the list. The help-command mark is dropped
// even when it was not.
void Command::removeCommand(Command& child) {
  if (std::erase(children_, &child) > 0) child.parent_ = nullptr;
  if (helpCommand_ == &child) helpCommand_ = nullptr;
}

FlagSet& Command::flags() { return flags_; }

FlagSet& Command::persistentFlags() { return persistentFlags_; }

// Takes everything up to the first blank, or all of use_ when it has no blank: "get NAME" gives
// "get".
std::string Command::name() const { return use_.substr(0, use_.find(' ')); }

// Recurses up to the root: a child "get" under a root "app" gives "app get".
std::string Command::commandPath() const { return parent_ ? parent_->commandPath() + " " + name() : name(); }

std::string Command::usageText() { return cli::usageText(*this); }

std::string Command::helpText() { return cli::helpText(*this); }

void Command::printUsage() {
  // The stream is taken from the root, so only the root's setErrorStream() applies, and it applies
  // to every command in the tree.
  std::FILE* stream = root().errorStream_ ? root().errorStream_ : stderr;
  std::string text = usageText();
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

Command& Command::root() { return parent_ ? parent_->root() : *this; }

bool Command::hasNameOrAlias(const std::string& word) const {
  return name() == word || std::find(aliases_.begin(), aliases_.end(), word) != aliases_.end();
}

}  // namespace cli
