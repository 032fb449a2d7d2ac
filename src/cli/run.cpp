/*
 * Prepares a command tree for one execution and undoes the changes when the run is destroyed. The
 * constructor resets every flag, creates the built-in commands bound to this run and adds them to
 * the root. During the run, help flags may be given to commands, and the completion request
 * command may be added. The destructor takes away the recorded help flags and the built-in
 * commands and clears the error stream.
 */
#include "cli/run.h"

#include "cli/builtins.h"
#include "cli/command_flags.h"
#include "cli/locate.h"

namespace cli {
namespace {

void resetFlags(Command& command) {
  command.flags().reset();
  command.persistentFlags().reset();
  // Recurses through every descendant, so values left by an earlier run on the same tree do not
  // leak into this one.
  for (Command* child : command.commands()) resetFlags(*child);
}

}  // namespace

void writeText(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

Run::Run(Command& root, std::FILE* out, std::FILE* err) : root_(root), out_(out), err_(err) {
  resetFlags(root_);
  builtins_ = std::make_unique<Builtins>(*this);
  root_.addCommand(builtins_->help);
  root_.setHelpCommand(&builtins_->help);
  root_.addCommand(builtins_->completion);
  root_.setErrorStream(err_);
}

Run::~Run() {
  // Only commands recorded by giveHelpFlag lose their help flag; a help flag declared by the tree
  // itself is left in place.
  for (Command* command : helpFlagged_) command->flags().remove("help");
  root_.removeCommand(builtins_->help);
  root_.removeCommand(builtins_->completion);
  root_.removeCommand(builtins_->complete);
  root_.setErrorStream(nullptr);
}

void Run::addCompleteCommandIfCalled(const Args& words) {
  root_.addCommand(builtins_->complete);
  // The command must be in the tree for locate to reach it; it is taken out again unless the words
  // lead to it, so it only appears in runs that ask for completion.
  if (locate(root_, words).command != &builtins_->complete) root_.removeCommand(builtins_->complete);
}

void Run::giveHelpFlag(Command& command) {
  // A help flag already known to the command, from knownFlags, wins; then nothing is added or
  // recorded.
  if (findFlag(knownFlags(command), "help")) return;
  std::string name = command.name();
  // An empty name gives "help for this command".
  command.flags().addBool(nullptr, "help", "h", false, "help for " + (name.empty() ? "this command" : name));
  helpFlagged_.push_back(&command);
}

}  // namespace cli
