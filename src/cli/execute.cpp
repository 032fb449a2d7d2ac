/*
 * Runs one command line. execute builds a Run for the streams, locates the command named by the
 * leading words and records the name it was called by. dispatch then parses the remaining words'
 * flags, shows help or checks the arguments, and calls the handler. Command-line errors print
 * "Error: " with usage or a hint on the error stream, put the bare message on the output stream,
 * and return 1.
 */
#include "cli/execute.h"

#include "cli/command_flags.h"
#include "cli/flag_parse.h"
#include "cli/locate.h"
#include "cli/quote.h"
#include "cli/run.h"
#include "cli/suggest.h"

namespace cli {
namespace {

// A command-line error: the message on both streams, the usage text of
// `command` on the error stream.
int reportUsageError(Run& run, Command& command, const std::string& message) {
  writeText(run.err(), "Error: " + message + "\n" + command.usageText() + "\n");
  writeText(run.out(), message + "\n");
  return 1;
}

int reportUnknownCommand(Run& run, const std::string& word) {
  Command& root = run.root();
  std::string message =
      "unknown command " + quote(word) + " for " + quote(root.commandPath()) + suggestionBlock(root, word);
  writeText(run.err(), "Error: " + message + "\nRun '" + root.commandPath() + " --help' for usage.\n");
  writeText(run.out(), message + "\n");
  return 1;
}

// Parses the words of the located command and runs it, or shows its help.
int dispatch(Run& run, Command& command, const Args& words) {
  run.giveHelpFlag(command);
  Args positional = words;
  if (!command.flagParsingDisabled()) {
    base::Result<ParsedWords> parsed = parseFlags(knownFlags(command), words);
    if (!parsed) return reportUsageError(run, command, parsed.error().message);
    positional = std::move(parsed.value().positional);
  }
  // A help flag, or a command without a handler, shows the help text and succeeds.
  if (helpRequested(command) || !command.runnable()) {
    writeText(run.out(), command.helpText());
    return 0;
  }
  if (command.argsCheck()) {
    if (base::Status status = command.argsCheck()(command, positional)) {
      return reportUsageError(run, command, status->message);
    }
  }
  int status = command.handler()(command, positional, Streams{run.out(), run.err()});
  // Flushed so the handler's output is written before execute returns.
  std::fflush(run.out());
  std::fflush(run.err());
  return status;
}

}  // namespace

int execute(Command& root, const Args& args, std::FILE* out, std::FILE* err) {
  Run run(root, out, err);
  // This runs before locate, so whatever it adds to the tree can be located.
  run.addCompleteCommandIfCalled(args);
  Located located = locate(root, args);
  if (located.unknown) return reportUnknownCommand(run, *located.unknown);
  run.setCalledAs(located.calledAs);
  return dispatch(run, *located.command, located.rest);
}

}  // namespace cli
