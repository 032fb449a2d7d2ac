/*
 * Builds the commands every run adds, each bound to the Run it was created for. help locates a
 * command by its words and prints that command's help. The completion parent holds one child per
 * shell, and each child writes that shell's script. The hidden request command answers completion
 * requests from the shell.
 */
#include "cli/builtins.h"

#include "cli/completion_request.h"
#include "cli/completion_script.h"
#include "cli/locate.h"
#include "cli/quote.h"

namespace cli {
namespace {

// Used as an args check: any extra word is taken as an unknown subcommand, so the error quotes the
// first one.
base::Status noArgs(const Command& command, const Args& args) {
  if (args.empty()) return std::nullopt;
  return base::Error{"unknown command " + quote(args[0]) + " for " + quote(command.commandPath())};
}

// The check keeps a copy of count; with count 1 and no words, the message reads "requires at least
// 1 arg(s), only received 0".
ArgsCheck minimumArgs(size_t count) {
  return [count](const Command&, const Args& args) -> base::Status {
    if (args.size() >= count) return std::nullopt;
    return base::Error{"requires at least " + std::to_string(count) + " arg(s), only received " +
                       std::to_string(args.size())};
  };
}

// Gives no candidates and kNoFileCompletion, so the shell offers no file names either.
Completions noFileCompletions(Command&, const Args&, const std::string&) { return {{}, kNoFileCompletion}; }

// Shows the help text of the command that `args` name, or the unknown topic.
int showHelp(Run& run, const Args& args) {
  Located located = locate(run.root(), args);
  // An unknown topic still returns 0, after the root's usage is printed to standard error.
  if (located.unknown) {
    writeText(run.err(), "Unknown help topic " + quoteWords(args) + "\n");
    writeText(run.err(), run.root().usageText());
    return 0;
  }
  run.giveHelpFlag(*located.command);
  writeText(run.out(), located.command->helpText());
  return 0;
}

// Offers the children of the command that `args` name.
Completions helpCompletion(Run& run, const Args& args, const std::string& partial) {
  Located located = locate(run.root(), args);
  // An unknown path offers nothing. Otherwise the children that fit partial are offered, and the
  // directive is set to kNoFileCompletion whatever childCandidates chose.
  if (located.unknown) return {{}, kNoFileCompletion};
  Completions completions = childCandidates(*located.command, partial);
  completions.directive = kNoFileCompletion;
  return completions;
}

const char* shellName(Shell shell) {
  switch (shell) {
    case Shell::kBash: return "bash";
    case Shell::kZsh: return "zsh";
    case Shell::kFish: return "fish";
    case Shell::kPowerShell: return "powershell";
  }
  // Reached only for a value outside the four enumerators, since the switch returns for each of
  // them.
  return "";
}

std::string programName(Run& run) { return run.root().name(); }

Handler shellHandler(Builtins& builtins, Shell shell) {
  // Captures builtins by reference, so noDescriptions is read when the command runs, after the
  // flag has been parsed into it. The Builtins object must therefore stay in place as long as the
  // commands may run.
  return [&builtins, shell](Command&, const Args&, const Streams&) {
    std::string program = programName(builtins.run);
    writeText(builtins.run.out(), completionScript(shell, program, !builtins.noDescriptions));
    return 0;
  };
}

void setUpShellCommand(Builtins& builtins, Command& command) {
  // All four shell commands bind this flag to the same bool.
  command.flags().addBool(&builtins.noDescriptions, "no-descriptions", "", false, "disable completion descriptions");
  command.setArgsCheck(noArgs);
  command.setCompletion(noFileCompletions);
  builtins.completion.addCommand(command);
}

std::string shellSummary(Shell shell) {
  return std::string("Generate the autocompletion script for ") + shellName(shell);
}

}  // namespace

Builtins::Builtins(Run& r)
    : run(r),
      help("help [command]", "Help about any command",
           "Help provides help for any command in the application.\nSimply type " + programName(r) +
               " help [path to command] for full details.",
           [this](Command&, const Args& args, const Streams&) { return showHelp(run, args); }),
      completion("completion", "Generate the autocompletion script for the specified shell",
                 "Generate the autocompletion script for " + programName(r) +
                     " for the specified shell.\nSee each sub-command's help for details on how to use the "
                     "generated script.\n"),
      bash("bash", shellSummary(Shell::kBash), completionDescription(Shell::kBash, programName(r)),
           shellHandler(*this, Shell::kBash)),
      zsh("zsh", shellSummary(Shell::kZsh), completionDescription(Shell::kZsh, programName(r)),
          shellHandler(*this, Shell::kZsh)),
      fish("fish", shellSummary(Shell::kFish), completionDescription(Shell::kFish, programName(r)),
           shellHandler(*this, Shell::kFish)),
      powershell("powershell", shellSummary(Shell::kPowerShell),
                 completionDescription(Shell::kPowerShell, programName(r)), shellHandler(*this, Shell::kPowerShell)),
      complete(std::string(kCompleteName) + " [command-line]",
               "Request shell completion choices for the specified command-line",
               std::string(kCompleteName) +
                   " is a special command that is used by the shell completion logic\nto request completion "
                   "choices for the specified command-line.",
               [this](Command&, const Args& args, const Streams&) {
                 // The name the command was called by decides whether descriptions are given:
                 // called as __completeNoDesc, the answer leaves them out.
                 return answerCompletionRequest(run, args, run.calledAs() != kCompleteNoDescName);
               }) {
  help.setCompletion(
      [this](Command&, const Args& args, const std::string& partial) { return helpCompletion(run, args, partial); });
  completion.setArgsCheck(noArgs);
  completion.setCompletion(noFileCompletions);
  for (Command* shell : {&bash, &zsh, &fish, &powershell}) setUpShellCommand(*this, *shell);
  bash.setFlagsInUseLine(false);
  complete.setAliases({kCompleteNoDescName});
  complete.setHidden(true);
  // With flag parsing off, every word after the command name, flags included, reaches
  // answerCompletionRequest as an argument, and at least one word must come.
  complete.setFlagParsingDisabled(true);
  complete.setArgsCheck(minimumArgs(1));
}

}  // namespace cli
