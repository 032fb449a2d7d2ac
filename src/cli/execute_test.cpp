/*
 * Tests execute() end to end on the sample kitchen tree. Each case builds a fresh SampleTree and
 * runs it on a word list. It then compares the exit status and the texts written to the two
 * streams with texts assembled from the help and usage constants below. Help requests and
 * command-line errors must reach no handler, so `tree.calls` stays empty. A valid command line
 * records exactly one call with its command path and positional words, and leaves the flag values
 * in the tree's `debug` and `site`. Further tests cover a handler's own status, the completion
 * scripts, and running one tree several times.
 */
#include "cli/execute.h"

#include <gtest/gtest.h>

#include "base/trim.h"
#include "cli/completion_script.h"
#include "cli/sample_tree.h"

namespace cli {
namespace {

// The root's usage text as the help command shows it: the root itself has no
// help flag then.
const std::string kRootUsageWithoutHelpFlag =
    "Usage:\n"
    "  kt [command]\n"
    "\n"
    "Available Commands:\n"
    "  bake            Bakes a recipe in a specified oven.\n"
    "  completion      Generate the autocompletion script for the specified shell\n"
    "  help            Help about any command\n"
    "  listIngredients Lists the ingredients on a shelf of the kitchen.\n"
    "  listMenus       Lists the menus of the kitchen.\n"
    "  listOvens       Lists the ovens of the kitchen.\n"
    "  listRecipes     Lists the recipes of the kitchen.\n"
    "  listTimers      Lists the timers of a recipe in the kitchen.\n"
    "  signin          Signs a cook in to the kitchen.\n"
    "  signout         Signs the cook out of the kitchen.\n"
    "  startTimer      Starts a kitchen timer.\n"
    "  state           Checks whether a cook is signed in.\n"
    "\n"
    "Flags:\n"
    "  -d, --debug   Shows debugging information.\n"
    "\n"
    "Use \"kt [command] --help\" for more information about a command.\n";

// Inserts the help-flag line right after the debug line: find() gives the debug line's start, and
// adding its size points just past its newline. So the Flags block reads "-d, --debug" and then
// "-h, --help    help for kt", as the root shows it outside the help command.
const std::string kRootUsage = [] {
  std::string text = kRootUsageWithoutHelpFlag;
  std::string debugLine = "  -d, --debug   Shows debugging information.\n";
  return text.insert(text.find(debugLine) + debugLine.size(), "  -h, --help    help for kt\n");
}();

// The root's long description, a blank line, then its usage: what bare "kt", "kt --help" and "kt
// help" print to `out`.
const std::string kRootHelp = "Kitchen timer CLI - Command line interface for the kitchen timer.\n\n" + kRootUsage;

// The default site is spliced in from kDefaultSite, so the expected text follows that constant
// rather than repeating its value.
const std::string kLoginUsage =
    "Usage:\n"
    "  kt signin [flags]\n"
    "\n"
    "Flags:\n"
    "  -h, --help              help for signin\n"
    "      --password string   Password of the cook.\n"
    "      --site string       Site of the kitchen. (default \"" +
    std::string(kDefaultSite) +
    "\")\n"
    "      --username string   Name of the cook. (default \"chef\")\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

// The signin help as a help request prints it: the long description, a blank line, then the usage
// with the help flag listed.
const std::string kLoginHelp =
    "This command signs a cook in to the kitchen.\n"
    "\n"
    "It keeps the cook signed in\n"
    "for the commands that follow.\n"
    "\n"
    "The cook stays signed in until 'signout' runs or\n"
    "this command runs again.\n"
    "\n" +
    kLoginUsage;

// Expected both after a bake flag error and from the bake handler itself when it gets too few
// words.
const std::string kDeployUsage =
    "Usage:\n"
    "  kt bake RECIPE_NAME [TRAY_NAME] OVEN_NAME [@@SETTING_KEY@@=SETTING_VALUE ...] [flags]\n"
    "\n"
    "Flags:\n"
    "  -h, --help   help for bake\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

// What "completion" prints with no word or with an extra word; both cases give status 0 and this
// help on `out`.
const std::string kCompletionHelp =
    "Generate the autocompletion script for kt for the specified shell.\n"
    "See each sub-command's help for details on how to use the generated script.\n"
    "\n"
    "Usage:\n"
    "  kt completion [command]\n"
    "\n"
    "Available Commands:\n"
    "  bash        Generate the autocompletion script for bash\n"
    "  fish        Generate the autocompletion script for fish\n"
    "  powershell  Generate the autocompletion script for powershell\n"
    "  zsh         Generate the autocompletion script for zsh\n"
    "\n"
    "Flags:\n"
    "  -h, --help   help for completion\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n"
    "\n"
    "Use \"kt completion [command] --help\" for more information about a command.\n";

// The bash usage line has no "[flags]", unlike zsh's; ShellCommandUsageLines checks that
// difference.
const std::string kBashUsage =
    "Usage:\n"
    "  kt completion bash\n"
    "\n"
    "Flags:\n"
    "  -h, --help              help for bash\n"
    "      --no-descriptions   disable completion descriptions\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

// "__complete" needs at least one word, so running it bare ends in this usage after the error.
const std::string kCompleteUsage =
    "Usage:\n"
    "  kt __complete [command-line] [flags]\n"
    "\n"
    "Flags:\n"
    "  -h, --help   help for __complete\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

// The two reports of a command-line error after which the usage text follows.
Captured usageError(const std::string& message, const std::string& usage) {
  // `out` gets only the bare message; `err` gets it after "Error: ", then the usage and one more
  // newline. Example: usageError("unknown flag: --bogus", kDeployUsage) expects `out` to be
  // "unknown flag: --bogus\n".
  return {1, message + "\n", "Error: " + message + "\n" + usage + "\n"};
}

// The two reports of an unknown command at the root.
Captured unknownCommand(const std::string& message) {
  // Here `err` points to "kt --help" instead of printing a usage. A message that ends with its own
  // suggestion block, ending in a newline, leaves a blank line before "Run".
  return {1, message + "\n", "Error: " + message + "\nRun 'kt --help' for usage.\n"};
}

// Help requests give status 0 with the text on `out` only. An unknown help topic also gives 0, but
// writes to `err` with the usage lacking the help flag. Flag and command errors give 1. "--help
// signin", "-h signin" and "-- signin" all show the root help, not signin's: the help flag is
// unknown while the command is located, so it takes "signin" with it, and "--" stops the search.
// "-dx" reports only the letter "x".
TEST(Execute, StreamsAndStatus) {
  struct Case {
    Args args;
    Captured want;
  } cases[] = {
      {{}, {0, kRootHelp, ""}},
      {{"-d"}, {0, kRootHelp, ""}},
      {{"--help"}, {0, kRootHelp, ""}},
      {{"help"}, {0, kRootHelp, ""}},
      {{"--help", "signin"}, {0, kRootHelp, ""}},
      {{"-h", "signin"}, {0, kRootHelp, ""}},
      {{"--", "signin"}, {0, kRootHelp, ""}},
      {{"signin", "--help"}, {0, kLoginHelp, ""}},
      {{"signin", "-h", "extra"}, {0, kLoginHelp, ""}},
      {{"help", "signin"}, {0, kLoginHelp, ""}},
      {{"-d", "help", "signin", "more"}, {0, kLoginHelp, ""}},
      {{"completion"}, {0, kCompletionHelp, ""}},
      {{"completion", "extra"}, {0, kCompletionHelp, ""}},
      {{"help", "completion", "bash"},
       {0, std::string(base::trimRight(completionDescription(Shell::kBash, "kt"))) + "\n\n" + kBashUsage, ""}},
      {{"help", "foo"}, {0, "", "Unknown help topic [`foo`]\n" + kRootUsageWithoutHelpFlag}},
      {{"help", "foo", "signin"}, {0, "", "Unknown help topic [`foo` `signin`]\n" + kRootUsageWithoutHelpFlag}},
      {{"help", "a`b"}, {0, "", "Unknown help topic [\"a`b\"]\n" + kRootUsageWithoutHelpFlag}},
      {{"signin", "-h", "--bogus"}, usageError("unknown flag: --bogus", kLoginUsage)},
      {{"bake", "--bogus"}, usageError("unknown flag: --bogus", kDeployUsage)},
      {{"-x", "signin"}, usageError("unknown shorthand flag: 'x' in -x", kRootUsage)},
      {{"-dx"}, usageError("unknown shorthand flag: 'x' in -x", kRootUsage)},
      {{"---debug"}, usageError("bad flag syntax: ---debug", kRootUsage)},
      {{"signin", "--site"}, usageError("flag needs an argument: --site", kLoginUsage)},
      {{"signin", "-d=maybe"},
       usageError(R"(invalid argument "maybe" for "-d, --debug" flag: parsing "maybe": invalid syntax)", kLoginUsage)},
      {{"help", "--bogus"},
       usageError("unknown flag: --bogus",
                  "Usage:\n  kt help [command] [flags]\n\nFlags:\n"
                  "  -h, --help   help for help\n\nGlobal Flags:\n"
                  "  -d, --debug   Shows debugging information.\n")},
      {{"completion", "bash", "extra"}, usageError(R"(unknown command "extra" for "kt completion bash")", kBashUsage)},
      {{"__complete"}, usageError("requires at least 1 arg(s), only received 0", kCompleteUsage)},
      {{"sigin"}, unknownCommand("unknown command \"sigin\" for \"kt\"\n\nDid you mean this?\n\tsignin\n")},
      {{"SIGNIN"}, unknownCommand("unknown command \"SIGNIN\" for \"kt\"\n\nDid you mean this?\n\tsignin\n")},
      {{"listtimers"},
       unknownCommand("unknown command \"listtimers\" for \"kt\"\n\nDid you mean this?\n\tlistTimers\n")},
      {{"hel"}, unknownCommand("unknown command \"hel\" for \"kt\"")},
      {{"complete"}, unknownCommand("unknown command \"complete\" for \"kt\"")},
      {{"completio"}, unknownCommand("unknown command \"completio\" for \"kt\"\n\nDid you mean this?\n\tcompletion\n")},
      {{"__completeNoDes"}, unknownCommand("unknown command \"__completeNoDes\" for \"kt\"")},
      {{"-d", "x\ty"}, unknownCommand("unknown command \"x\\ty\" for \"kt\"")},
  };
  // A fresh tree per case, so flag values set by one case can't leak into the next.
  for (const Case& c : cases) {
    SampleTree tree;
    Captured got = tree.run(c.args);
    std::string args = testing::PrintToString(c.args);
    EXPECT_EQ(got.status, c.want.status) << args;
    EXPECT_EQ(got.out, c.want.out) << args;
    EXPECT_EQ(got.err, c.want.err) << args;
    // No case in this table reaches any handler, not even the ones that exit with status 0.
    EXPECT_TRUE(tree.calls.empty()) << args;
  }
}

// "--" is dropped, and the word after it stays positional even though it looks like a flag.
// "--site --username x" makes "--username" the site, because a string flag takes the next word
// whatever it is, so "x" is positional. Of "-d --debug=false" the later value wins. "--site=" sets
// the site to the empty string.
TEST(Execute, HandlerGetsPositionalWordsAndFlagValues) {
  struct Case {
    Args args;
    std::string path;
    Args positional;
    bool debug;
    std::string site;
  } cases[] = {
      {{"listOvens", "a", "b"}, "kt listOvens", {"a", "b"}, false, kDefaultSite},
      {{"bake", "P", "--", "-T"}, "kt bake", {"P", "-T"}, false, kDefaultSite},
      {{"bake", "shop", "rel-7", "-", ""}, "kt bake", {"shop", "rel-7", "-", ""}, false, kDefaultSite},
      {{"-d", "signin"}, "kt signin", {}, true, kDefaultSite},
      {{"signin", "-d"}, "kt signin", {}, true, kDefaultSite},
      {{"--debug=true", "signin"}, "kt signin", {}, true, kDefaultSite},
      {{"signin", "-d=1"}, "kt signin", {}, true, kDefaultSite},
      {{"signin", "-d", "--debug=false"}, "kt signin", {}, false, kDefaultSite},
      {{"--site", "X", "signin"}, "kt signin", {}, false, "X"},
      {{"signin", "--site", "--username", "x"}, "kt signin", {"x"}, false, "--username"},
      {{"signin", "--site="}, "kt signin", {}, false, ""},
  };
  for (const Case& c : cases) {
    SampleTree tree;
    Captured got = tree.run(c.args);
    std::string args = testing::PrintToString(c.args);
    EXPECT_EQ(got.status, 0) << args;
    EXPECT_EQ(got.out + got.err, "") << args;
    // ASSERT stops the case here so calls[0] is never read from an empty list.
    ASSERT_EQ(tree.calls.size(), 1u) << args;
    EXPECT_EQ(tree.calls[0].first, c.path) << args;
    EXPECT_EQ(tree.calls[0].second, c.positional) << args;
    EXPECT_EQ(tree.debug, c.debug) << args;
    EXPECT_EQ(tree.site, c.site) << args;
  }
}

// The test tree's bake handler prints its usage text and gives 1 when it
// gets fewer than two words.
TEST(Execute, HandlerStatusAndUsageTextReachTheCaller) {
  SampleTree tree;
  Captured got = tree.run({"bake", "P"});
  // The status is the handler's own. The handler writes its usage only to `err`; unlike a
  // framework error, nothing goes to `out`.
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err, kDeployUsage);
}

// The script must equal completionScript() for that shell, with descriptions off after
// "--no-descriptions" written either bare or as "=true".
TEST(Execute, ShellCommandsWriteTheirScript) {
  struct Case {
    Args args;
    Shell shell;
    bool descriptions;
  } cases[] = {
      {{"completion", "bash"}, Shell::kBash, true},
      {{"completion", "zsh", "--no-descriptions"}, Shell::kZsh, false},
      {{"completion", "fish", "--no-descriptions=true"}, Shell::kFish, false},
      {{"completion", "powershell"}, Shell::kPowerShell, true},
  };
  for (const Case& c : cases) {
    SampleTree tree;
    Captured got = tree.run(c.args);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, completionScript(c.shell, "kt", c.descriptions)) << testing::PrintToString(c.args);
    EXPECT_EQ(got.err, "");
  }
}

// Only the usage line is searched for, since the rest of the help text isn't fixed here.
TEST(Execute, ShellCommandUsageLines) {
  SampleTree tree;
  EXPECT_NE(tree.run({"completion", "zsh", "-h"}).out.find("\n  kt completion zsh [flags]\n"), std::string::npos);
  EXPECT_NE(tree.run({"completion", "bash", "-h"}).out.find("\n  kt completion bash\n"), std::string::npos);
}

// Each run starts from the defaults and leaves the tree as it found it.
TEST(Execute, TreeCanRunAgain) {
  // The first run sets debug and site and asks for help. Afterwards debug still holds the parsed
  // value. The root holds ten commands while its usage lists twelve, and signin has no help flag,
  // so what a run adds to the tree is taken away again. The later plain "signin" run sees debug
  // false and the default site, so each run first resets the flags.
  SampleTree tree;
  ASSERT_EQ(tree.run({"-d", "signin", "--site", "X", "-h"}).out, kLoginHelp);
  EXPECT_TRUE(tree.debug);
  EXPECT_EQ(tree.root.commands().size(), 10u);
  EXPECT_EQ(tree.signin.flags().lookup("help"), nullptr);
  EXPECT_EQ(tree.run({"--help", "signin"}).out, kRootHelp);
  EXPECT_EQ(tree.run({"signin"}).status, 0);
  EXPECT_FALSE(tree.debug);
  EXPECT_EQ(tree.site, kDefaultSite);
  EXPECT_EQ(tree.root.commands().size(), 10u);
  EXPECT_EQ(tree.root.helpCommand(), nullptr);
}

}  // namespace
}  // namespace cli
