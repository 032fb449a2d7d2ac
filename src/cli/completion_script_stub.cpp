// Stand-in for the completion scripts until the real ones are built in.
#include "cli/completion_script.h"

namespace cli {
namespace {

std::string shellName(Shell shell) {
  switch (shell) {
    case Shell::kBash: return "bash";
    case Shell::kZsh: return "zsh";
    case Shell::kFish: return "fish";
    case Shell::kPowerShell: return "powershell";
  }
  return "";
}

}  // namespace

std::string completionScript(Shell shell, std::string_view, bool) {
  return "# completion script for " + shellName(shell) + "\n";
}

std::string completionDescription(Shell shell, std::string_view program) {
  return "Generate the autocompletion script for " + std::string(program) + " for the " + shellName(shell) +
         " shell.";
}

}  // namespace cli
