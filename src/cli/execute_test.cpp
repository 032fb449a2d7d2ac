#include "cli/execute.h"

#include <gtest/gtest.h>

#include "cli/completion_script.h"
#include "cli/test_tree.h"
#include "cli/trim.h"

namespace cli {
namespace {

// The root's usage text as the help command shows it: the root itself has no
// help flag then.
const std::string kRootUsageWithoutHelpFlag =
    "Usage:\n"
    "  px [command]\n"
    "\n"
    "Available Commands:\n"
    "  completion        Generate the autocompletion script for the specified shell\n"
    "  deploy            Deploys a Plexaro project to a specified target.\n"
    "  help              Help about any command\n"
    "  listInstallations Lists the available installations for a server in Plexaro.\n"
    "  listJobPlans      Lists the available job plans in Plexaro.\n"
    "  listProjects      Lists the available projects in Plexaro.\n"
    "  listServers       Lists the available servers in Plexaro.\n"
    "  listTargets       Lists the available targets for a project in Plexaro.\n"
    "  login             Creates a session with a Plexaro server.\n"
    "  logout            Finishes the session with the Plexaro server.\n"
    "  startJobPlan      Starts a Plexaro job plan.\n"
    "  status            Checks if a login session is established.\n"
    "\n"
    "Flags:\n"
    "  -d, --debug   Shows debugging information.\n"
    "\n"
    "Use \"px [command] --help\" for more information about a command.\n";

const std::string kRootUsage = [] {
  std::string text = kRootUsageWithoutHelpFlag;
  std::string debugLine = "  -d, --debug   Shows debugging information.\n";
  return text.insert(text.find(debugLine) + debugLine.size(), "  -h, --help    help for px\n");
}();

const std::string kRootHelp = "Plexaro CLI - Command line interface for the Plexaro tool.\n\n" + kRootUsage;

const std::string kLoginUsage =
    "Usage:\n"
    "  px login [flags]\n"
    "\n"
    "Flags:\n"
    "  -h, --help              help for login\n"
    "      --password string   Password used to connect to the Plexaro server.\n"
    "      --url string        URL used to connect to the Plexaro server. (default \"" +
    std::string(kDefaultUrl) +
    "\")\n"
    "      --username string   Username used to connect to the Plexaro server. (default \"pxadmin\")\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

const std::string kLoginHelp =
    "This command creates a session with a Plexaro server.\n"
    "\n"
    "It performs a login to a Plexaro server and keeps this\n"
    "session active for future commands to the Plexaro server.\n"
    "\n"
    "This session can be finished by calling the 'logout' command or by\n"
    "calling this command again.\n"
    "\n" +
    kLoginUsage;

const std::string kDeployUsage =
    "Usage:\n"
    "  px deploy PROJECT_NAME [PACKAGE_NAME] TARGET_NAME [@@DICTIONARY_KEY@@=DICTIONARY_VALUE ...] [flags]\n"
    "\n"
    "Flags:\n"
    "  -h, --help   help for deploy\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

const std::string kCompletionHelp =
    "Generate the autocompletion script for px for the specified shell.\n"
    "See each sub-command's help for details on how to use the generated script.\n"
    "\n"
    "Usage:\n"
    "  px completion [command]\n"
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
    "Use \"px completion [command] --help\" for more information about a command.\n";

const std::string kBashUsage =
    "Usage:\n"
    "  px completion bash\n"
    "\n"
    "Flags:\n"
    "  -h, --help              help for bash\n"
    "      --no-descriptions   disable completion descriptions\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

const std::string kCompleteUsage =
    "Usage:\n"
    "  px __complete [command-line] [flags]\n"
    "\n"
    "Flags:\n"
    "  -h, --help   help for __complete\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

// The two reports of a command-line error after which the usage text follows.
Captured usageError(const std::string& message, const std::string& usage) {
  return {1, message + "\n", "Error: " + message + "\n" + usage + "\n"};
}

// The two reports of an unknown command at the root.
Captured unknownCommand(const std::string& message) {
  return {1, message + "\n", "Error: " + message + "\nRun 'px --help' for usage.\n"};
}

TEST(Execute, StreamsAndStatus) {
  struct Case {
    Args args;
    Captured want;
  } cases[] = {
      {{}, {0, kRootHelp, ""}},
      {{"-d"}, {0, kRootHelp, ""}},
      {{"--help"}, {0, kRootHelp, ""}},
      {{"help"}, {0, kRootHelp, ""}},
      {{"--help", "login"}, {0, kRootHelp, ""}},
      {{"-h", "login"}, {0, kRootHelp, ""}},
      {{"--", "login"}, {0, kRootHelp, ""}},
      {{"login", "--help"}, {0, kLoginHelp, ""}},
      {{"login", "-h", "extra"}, {0, kLoginHelp, ""}},
      {{"help", "login"}, {0, kLoginHelp, ""}},
      {{"-d", "help", "login", "more"}, {0, kLoginHelp, ""}},
      {{"completion"}, {0, kCompletionHelp, ""}},
      {{"completion", "extra"}, {0, kCompletionHelp, ""}},
      {{"help", "completion", "bash"},
       {0, std::string(trimRight(completionDescription(Shell::kBash, "px"))) + "\n\n" + kBashUsage, ""}},
      {{"help", "foo"}, {0, "", "Unknown help topic [`foo`]\n" + kRootUsageWithoutHelpFlag}},
      {{"help", "foo", "login"}, {0, "", "Unknown help topic [`foo` `login`]\n" + kRootUsageWithoutHelpFlag}},
      {{"help", "a`b"}, {0, "", "Unknown help topic [\"a`b\"]\n" + kRootUsageWithoutHelpFlag}},
      {{"login", "-h", "--bogus"}, usageError("unknown flag: --bogus", kLoginUsage)},
      {{"deploy", "--bogus"}, usageError("unknown flag: --bogus", kDeployUsage)},
      {{"-x", "login"}, usageError("unknown shorthand flag: 'x' in -x", kRootUsage)},
      {{"-dx"}, usageError("unknown shorthand flag: 'x' in -x", kRootUsage)},
      {{"---debug"}, usageError("bad flag syntax: ---debug", kRootUsage)},
      {{"login", "--url"}, usageError("flag needs an argument: --url", kLoginUsage)},
      {{"login", "-d=maybe"},
       usageError(R"(invalid argument "maybe" for "-d, --debug" flag: parsing "maybe": invalid syntax)",
                  kLoginUsage)},
      {{"help", "--bogus"}, usageError("unknown flag: --bogus", "Usage:\n  px help [command] [flags]\n\nFlags:\n"
                                                               "  -h, --help   help for help\n\nGlobal Flags:\n"
                                                               "  -d, --debug   Shows debugging information.\n")},
      {{"completion", "bash", "extra"},
       usageError(R"(unknown command "extra" for "px completion bash")", kBashUsage)},
      {{"__complete"}, usageError("requires at least 1 arg(s), only received 0", kCompleteUsage)},
      {{"logn"}, unknownCommand("unknown command \"logn\" for \"px\"\n\nDid you mean this?\n\tlogin\n")},
      {{"LOGIN"}, unknownCommand("unknown command \"LOGIN\" for \"px\"\n\nDid you mean this?\n\tlogin\n")},
      {{"listtargets"},
       unknownCommand("unknown command \"listtargets\" for \"px\"\n\nDid you mean this?\n\tlistTargets\n")},
      {{"hel"}, unknownCommand("unknown command \"hel\" for \"px\"")},
      {{"complete"}, unknownCommand("unknown command \"complete\" for \"px\"")},
      {{"completio"},
       unknownCommand("unknown command \"completio\" for \"px\"\n\nDid you mean this?\n\tcompletion\n")},
      {{"__completeNoDes"}, unknownCommand("unknown command \"__completeNoDes\" for \"px\"")},
      {{"-d", "x\ty"}, unknownCommand("unknown command \"x\\ty\" for \"px\"")},
  };
  for (const Case& c : cases) {
    TestTree tree;
    Captured got = tree.run(c.args);
    std::string args = testing::PrintToString(c.args);
    EXPECT_EQ(got.status, c.want.status) << args;
    EXPECT_EQ(got.out, c.want.out) << args;
    EXPECT_EQ(got.err, c.want.err) << args;
    EXPECT_TRUE(tree.calls.empty()) << args;
  }
}

TEST(Execute, HandlerGetsPositionalWordsAndFlagValues) {
  struct Case {
    Args args;
    std::string path;
    Args positional;
    bool debug;
    std::string url;
  } cases[] = {
      {{"listServers", "a", "b"}, "px listServers", {"a", "b"}, false, kDefaultUrl},
      {{"deploy", "P", "--", "-T"}, "px deploy", {"P", "-T"}, false, kDefaultUrl},
      {{"deploy", "shop", "rel-7", "-", ""}, "px deploy", {"shop", "rel-7", "-", ""}, false, kDefaultUrl},
      {{"-d", "login"}, "px login", {}, true, kDefaultUrl},
      {{"login", "-d"}, "px login", {}, true, kDefaultUrl},
      {{"--debug=true", "login"}, "px login", {}, true, kDefaultUrl},
      {{"login", "-d=1"}, "px login", {}, true, kDefaultUrl},
      {{"login", "-d", "--debug=false"}, "px login", {}, false, kDefaultUrl},
      {{"--url", "X", "login"}, "px login", {}, false, "X"},
      {{"login", "--url", "--username", "x"}, "px login", {"x"}, false, "--username"},
      {{"login", "--url="}, "px login", {}, false, ""},
  };
  for (const Case& c : cases) {
    TestTree tree;
    Captured got = tree.run(c.args);
    std::string args = testing::PrintToString(c.args);
    EXPECT_EQ(got.status, 0) << args;
    EXPECT_EQ(got.out + got.err, "") << args;
    ASSERT_EQ(tree.calls.size(), 1u) << args;
    EXPECT_EQ(tree.calls[0].first, c.path) << args;
    EXPECT_EQ(tree.calls[0].second, c.positional) << args;
    EXPECT_EQ(tree.debug, c.debug) << args;
    EXPECT_EQ(tree.url, c.url) << args;
  }
}

// The test tree's deploy handler prints its usage text and gives 1 when it
// gets fewer than two words.
TEST(Execute, HandlerStatusAndUsageTextReachTheCaller) {
  TestTree tree;
  Captured got = tree.run({"deploy", "P"});
  EXPECT_EQ(got.status, 1);
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err, kDeployUsage);
}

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
    TestTree tree;
    Captured got = tree.run(c.args);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, completionScript(c.shell, "px", c.descriptions)) << testing::PrintToString(c.args);
    EXPECT_EQ(got.err, "");
  }
}

TEST(Execute, ShellCommandUsageLines) {
  TestTree tree;
  EXPECT_NE(tree.run({"completion", "zsh", "-h"}).out.find("\n  px completion zsh [flags]\n"), std::string::npos);
  EXPECT_NE(tree.run({"completion", "bash", "-h"}).out.find("\n  px completion bash\n"), std::string::npos);
}

// Each run starts from the defaults and leaves the tree as it found it.
TEST(Execute, TreeCanRunAgain) {
  TestTree tree;
  ASSERT_EQ(tree.run({"-d", "login", "--url", "X", "-h"}).out, kLoginHelp);
  EXPECT_TRUE(tree.debug);
  EXPECT_EQ(tree.root.commands().size(), 10u);
  EXPECT_EQ(tree.login.flags().lookup("help"), nullptr);
  EXPECT_EQ(tree.run({"--help", "login"}).out, kRootHelp);
  EXPECT_EQ(tree.run({"login"}).status, 0);
  EXPECT_FALSE(tree.debug);
  EXPECT_EQ(tree.url, kDefaultUrl);
  EXPECT_EQ(tree.root.commands().size(), 10u);
  EXPECT_EQ(tree.root.helpCommand(), nullptr);
}

}  // namespace
}  // namespace cli
