// Shell completion scripts and the loading instructions shown with them.
#pragma once

#include <string>
#include <string_view>

namespace cli {

enum class Shell { kBash, kZsh, kFish, kPowerShell };

// The completion script for `shell`, for a program named `program`; `descriptions` false leaves out
// command and flag descriptions (the script then asks with __completeNoDesc).
std::string completionScript(Shell shell, std::string_view program, bool descriptions);

// The long description of `<program> completion <shell>` (loading instructions).
std::string completionDescription(Shell shell, std::string_view program);

}  // namespace cli
