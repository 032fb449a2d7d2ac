// The completion script of each shell with placeholders that
// completionScript() fills in:
//   @NAME@     the program name, for comments and messages
//   @QNAME@    the program name as a quoted string of that shell
//   @ID@       the program name reduced to letters, digits and "_", for
//              function names
//   @REQUEST@  __complete or __completeNoDesc
//   @DESC@     1 when the script shows descriptions, 0 otherwise
// and the loading instructions of each shell, the long description of
// `NAME completion SHELL`, with placeholders that completionDescription()
// fills in:
//   @PROGRAM@  the program name as it is
//   @ID@       as above
#pragma once

#include <string_view>

namespace cli::completion_templates {

std::string_view bash();
std::string_view zsh();
std::string_view fish();
std::string_view powerShell();

std::string_view bashDescription();
std::string_view zshDescription();
std::string_view fishDescription();
std::string_view powerShellDescription();

}  // namespace cli::completion_templates
