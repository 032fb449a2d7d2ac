#include "commands/command_table.h"

#include <gtest/gtest.h>

#include "cli/captured_run.h"

namespace commands {
namespace {

// Each row, called by its name, reaches its own handler with its words, and
// the string flags of its row.
TEST(CommandTable, EveryRowRunsItsOwnHandlerWithItsFlags) {
  std::vector<std::string> calls;
  CommandTree tree([&calls](const CommandRow& row) -> cli::Handler {
    return [&calls, &row](cli::Command& command, const cli::Args& args, const cli::Streams&) {
      std::string call(row.use.substr(0, row.use.find(' ')));
      for (const std::string& arg : args) call += " " + arg;
      for (const FlagRow& flag : row.flags)
        call += " --" + std::string(flag.name) + "=" + command.flags().lookup(flag.name)->stringValue();
      calls.push_back(call);
      return 7;
    };
  });
  for (const CommandRow& row : commandTable()) {
    const std::string name(row.use.substr(0, row.use.find(' ')));
    calls.clear();
    const cli::Captured run = cli::runCaptured(tree.root(), {name, "a1", "--debug"});
    EXPECT_EQ(run.status, 7) << name;
    std::string want = name + " a1";
    for (const FlagRow& flag : row.flags) want += " --" + std::string(flag.name) + "=" + std::string(flag.defaultValue);
    EXPECT_EQ(calls, std::vector<std::string>{want});
  }
  calls.clear();
  (void)cli::runCaptured(tree.root(), {"login", "--url", "http://h/x", "--password=pw"});
  EXPECT_EQ(calls, std::vector<std::string>{"login --url=http://h/x --username=pxadmin --password=pw"});
}

int printsAndTellsDebug(Context& context, const cli::Args& args) {
  context.presenter().traceNote("out " + args.at(0) + (context.transport.debug ? " debug" : "") + "\n");
  return context.fail({FailureKind::kUsage, context.usageText()}) + 2;
}

// A handler writes on the run's streams, never on the process's, and its
// client gets the --debug switch, which traces on the run's output too.
TEST(CommandTable, ContextCarriesTheRunsStreamsAndTheDebugSwitch) {
  const CommandRow row{"probe WORD", "", "", {}, printsAndTellsDebug};
  CommandTree tree([&row](const CommandRow&) { return contextHandler(row); });
  const cli::Captured plain = cli::runCaptured(tree.root(), {"status", "x"});
  EXPECT_EQ(plain.status, 3);
  EXPECT_EQ(plain.out, "out x\n");
  EXPECT_EQ(plain.err.rfind("Usage:\n  px status [flags]\n", 0), 0u) << plain.err;
  const cli::Captured debug = cli::runCaptured(tree.root(), {"listServers", "-d", "y"});
  EXPECT_EQ(debug.out, "out y debug\n");
}

int printsItsWords(Context& context, const cli::Args& args) {
  for (const std::string& arg : args) context.presenter().traceNote(arg + "\n");
  return 5;
}

// The row's arity decides whether the handler runs: a misfit gets the
// command's usage text on standard error after the row's empty lines, and
// status 1. (The tree is the real one, so the usage text is status's.)
TEST(CommandTable, ArityLetsOnlyFittingWordsReachTheHandler) {
  const CommandRow row{"probe WORD [MORE]", "", "", {}, printsItsWords, 2, Needs::kNothing, Arity{1, 2}};
  CommandTree tree([&row](const CommandRow&) { return contextHandler(row); });
  const struct {
    cli::Args words;
    std::string out;
    bool usage;
    int status;
  } cases[] = {
      {{}, "\n\n", true, 1},
      {{"a"}, "\n\na\n", false, 5},
      {{"a", "b"}, "\n\na\nb\n", false, 5},
      {{"a", "b", "c"}, "\n\n", true, 1},
  };
  for (const auto& c : cases) {
    cli::Args line{"status"};
    line.insert(line.end(), c.words.begin(), c.words.end());
    const cli::Captured run = cli::runCaptured(tree.root(), line);
    const std::string label = testing::PrintToString(c.words);
    EXPECT_EQ(run.status, c.status) << label;
    EXPECT_EQ(run.out, c.out) << label;
    EXPECT_EQ(run.err.rfind("Usage:\n  px status [flags]\n", 0) == 0, c.usage) << label << run.err;
  }
}

}  // namespace
}  // namespace commands
