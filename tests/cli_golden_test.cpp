// The front end's texts, exactly as a user sees them: the built px run as a
// child process with a fresh HOME.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/px_runner.h"

namespace {

using testsupport::runProcess;

const char kRootUsage[] =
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
    "  -h, --help    help for px\n"
    "\n"
    "Use \"px [command] --help\" for more information about a command.\n";

const std::string kRootHelp =
    std::string("Plexaro CLI - Command line interface for the Plexaro tool.\n\n") + kRootUsage;

const char kLoginUsage[] =
    "Usage:\n"
    "  px login [flags]\n"
    "\n"
    "Flags:\n"
    "  -h, --help              help for login\n"
    "      --password string   Password used to connect to the Plexaro server.\n"
    "      --url string        URL used to connect to the Plexaro server. (default "
    "\"http://localhost:9090/Halvorin\")\n"
    "      --username string   Username used to connect to the Plexaro server. (default "
    "\"pxadmin\")\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

const std::string kLoginHelp = std::string(
                                   "This command creates a session with a Plexaro server.\n"
                                   "\n"
                                   "It performs a login to a Plexaro server and keeps this\n"
                                   "session active for future commands to the Plexaro server.\n"
                                   "\n"
                                   "This session can be finished by calling the 'logout' command or by\n"
                                   "calling this command again.\n"
                                   "\n") +
                               kLoginUsage;

const char kDeployUsage[] =
    "Usage:\n"
    "  px deploy PROJECT_NAME [PACKAGE_NAME] TARGET_NAME [@@DICTIONARY_KEY@@=DICTIONARY_VALUE ...] "
    "[flags]\n"
    "\n"
    "Flags:\n"
    "  -h, --help            help for deploy\n"
    "  -o, --output string   Output format: table, json or tsv. (default \"table\")\n"
    "\n"
    "Global Flags:\n"
    "  -d, --debug   Shows debugging information.\n";

struct Case {
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int status;
};

class Golden : public testing::Test {
 protected:
  // Prepends the built binary's path to the arguments and runs it with an environment built from
  // this fixture's temporary directory, so the child gets that directory as its home instead of
  // the caller's.
  testsupport::ProcessResult run(const std::vector<std::string>& args) {
    std::vector<std::string> argv{testsupport::pxBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    testsupport::ProcessOptions options;
    options.env = testsupport::baseEnvironment(home_.path());
    return runProcess(argv, options);
  }
  // Runs the cases in order against the same home directory. EXPECT rather than ASSERT lets every
  // case run even after one mismatches, and the printed argument list labels which case failed.
  void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
      auto r = run(c.args);
      std::string label = testing::PrintToString(c.args);
      EXPECT_EQ(r.out, c.out) << label;
      EXPECT_EQ(r.err, c.err) << label;
      EXPECT_EQ(r.status, c.status) << label;
    }
  }
  // One fresh directory per test, shared by all the cases inside that test.
  testsupport::TempDir home_;
};

// Bare "px", "-d" alone and the help command all print the full root help on stdout with status 0.
// The last case shows that a help flag after the subcommand wins over a later flag value and a
// stray positional word.
TEST_F(Golden, HelpTexts) {
  check({
      {{}, kRootHelp, "", 0},
      {{"-d"}, kRootHelp, "", 0},
      {{"--help"}, kRootHelp, "", 0},
      {{"help"}, kRootHelp, "", 0},
      // During the scan --help is not yet known, so it takes "login" as value.
      {{"--help", "login"}, kRootHelp, "", 0},
      {{"-h", "login"}, kRootHelp, "", 0},
      {{"--", "login"}, kRootHelp, "", 0},
      {{"login", "--help"}, kLoginHelp, "", 0},
      {{"login", "-h"}, kLoginHelp, "", 0},
      {{"help", "login"}, kLoginHelp, "", 0},
      {{"login", "--help", "--url", "x", "extra"}, kLoginHelp, "", 0},
  });
}

// Builds a case for one unknown word. The message goes to stdout plus a newline, and to stderr
// with an "Error: " prefix and a hint line, with status 1. "LOGIN" and "listtargets" show that
// suggestions ignore case. "x", "complete" and "__completeNoDes" get no suggestion block, so their
// message ends right after "for \"px\"".
TEST_F(Golden, UnknownCommandsAndSuggestions) {
  auto unknown = [](const std::string& word, const std::string& suggestions) {
    std::string msg = "unknown command \"" + word + "\" for \"px\"" + suggestions;
    return Case{{word}, msg + "\n", "Error: " + msg + "\nRun 'px --help' for usage.\n", 1};
  };
  check({
      unknown("logn", "\n\nDid you mean this?\n\tlogin\n"),
      unknown("lo", "\n\nDid you mean this?\n\tlogin\n\tlogout\n"),
      unknown("list",
              "\n\nDid you mean this?\n\tlistInstallations\n\tlistJobPlans\n\tlistProjects\n"
              "\tlistServers\n\tlistTargets\n"),
      unknown("LOGIN", "\n\nDid you mean this?\n\tlogin\n"),
      unknown("listtargets", "\n\nDid you mean this?\n\tlistTargets\n"),
      unknown("x", ""),
      unknown("complete", ""),
      unknown("__completeNoDes", ""),
  });
}

// Flag errors print the message on stdout, and on stderr print the error line, the usage of the
// command being parsed and one extra newline. "-x login" is reported against the root usage
// because the flag precedes the subcommand. In "login -dx" the bundled -d is accepted and only x
// is reported, as "-x". With "login -h --bogus" the error wins over the help request.
TEST_F(Golden, FlagErrors) {
  auto flagError = [](std::vector<std::string> args, const std::string& msg, const std::string& usage) {
    return Case{std::move(args), msg + "\n", "Error: " + msg + "\n" + usage + "\n", 1};
  };
  check({
      flagError({"deploy", "--bogus"}, "unknown flag: --bogus", kDeployUsage),
      flagError({"login", "-h", "--bogus"}, "unknown flag: --bogus", kLoginUsage),
      flagError({"login", "--url"}, "flag needs an argument: --url", kLoginUsage),
      flagError({"-x", "login"}, "unknown shorthand flag: 'x' in -x", kRootUsage),
      flagError({"login", "-dx"}, "unknown shorthand flag: 'x' in -x", kLoginUsage),
      flagError({"---debug"}, "bad flag syntax: ---debug", kRootUsage),
      flagError({"login", "-d=maybe"},
                "invalid argument \"maybe\" for \"-d, --debug\" flag: parsing \"maybe\": "
                "invalid syntax",
                kLoginUsage),
  });
}

TEST_F(Golden, HelpTopicsThatDoNotExist) {
  // The help flag belongs to the help command in this run, so the root's
  // usage text lists --debug only.
  std::string usage = kRootUsage;
  // Removes the help line from a copy of the root usage. If find returns npos, erase throws
  // std::out_of_range, so the line must stay exactly as it is written in kRootUsage.
  usage.erase(usage.find("  -h, --help    help for px\n"), std::string("  -h, --help    help for px\n").size());
  // The topic words are quoted in backticks and separated by spaces. Both the message and the
  // usage go to stderr, yet the status is 0.
  check({
      {{"help", "foo"}, "", "Unknown help topic [`foo`]\n" + usage, 0},
      {{"help", "foo", "bar"}, "", "Unknown help topic [`foo` `bar`]\n" + usage, 0},
  });
}

TEST_F(Golden, CompletionCommandHelpAndErrors) {
  auto r = run({"completion"});
  EXPECT_EQ(r.status, 0);
  // rfind with position 0 only tries a match at index 0, so this is a starts-with test. The
  // subcommand list after the usage line is left unchecked.
  EXPECT_EQ(r.out.rfind("Generate the autocompletion script for px for the specified shell.\n"
                        "See each sub-command's help for details on how to use the generated "
                        "script.\n\nUsage:\n  px completion [command]\n",
                        0),
            0u)
      << r.out;
  // An extra word after the shell name is treated as an unknown subcommand, and the error names
  // the full command path.
  r = run({"completion", "bash", "extra"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "unknown command \"extra\" for \"px completion bash\"\n");
  // The hidden completion command needs at least one argument and fails with status 1 without one.
  r = run({"__complete"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "requires at least 1 arg(s), only received 0\n");
}

TEST_F(Golden, UsageFromHandlersListsHelpAndDebug) {
  const char kTargetsUsage[] =
      "Usage:\n"
      "  px listTargets PROJECT_NAME [flags]\n"
      "\n"
      "Flags:\n"
      "  -h, --help            help for listTargets\n"
      "  -o, --output string   Output format: table, json or tsv. (default \"table\")\n"
      "\n"
      "Global Flags:\n"
      "  -d, --debug   Shows debugging information.\n";
  // Too few positional arguments print a blank line on stdout and the command's usage on stderr
  // with status 1. That usage lists both the local help flag and the global debug flag.
  check({
      {{"listTargets"}, "\n", kTargetsUsage, 1},
      {{"deploy", "proj"}, "\n", kDeployUsage, 1},
      // "--" ends flag parsing: "-T" reaches the handler as the target.
      {{"deploy", "P", "--", "-T"},
       "\nInvalid target name '-T'\nThe target name has to include the server, the\n"
       "installation and the configuration names:\n    e.g. SERVER.INSTALLATION.CONFIGURATION\n\n",
       "",
       1},
  });
}

}  // namespace
