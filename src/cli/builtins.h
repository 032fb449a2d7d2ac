// The commands every run adds: help, completion with one child per shell, and
// the hidden completion request command.
#pragma once

#include "cli/command.h"
#include "cli/run.h"

namespace cli {

// Names of the completion request command.
inline constexpr char kCompleteName[] = "__complete";
inline constexpr char kCompleteNoDescName[] = "__completeNoDesc";

struct Builtins {
  explicit Builtins(Run& run);
  Builtins(const Builtins&) = delete;
  Builtins& operator=(const Builtins&) = delete;

  Run& run;
  bool noDescriptions = false;  // shared by the four shell commands
  Command help;
  Command completion;
  Command bash;
  Command zsh;
  Command fish;
  Command powershell;
  Command complete;
};

}  // namespace cli
