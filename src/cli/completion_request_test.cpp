#include "cli/completion_request.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/test_tree.h"

namespace cli {
namespace {

const std::string kRootCandidates =
    "completion\tGenerate the autocompletion script for the specified shell\n"
    "deploy\tDeploys a Plexaro project to a specified target.\n"
    "help\tHelp about any command\n"
    "listInstallations\tLists the available installations for a server in Plexaro.\n"
    "listJobPlans\tLists the available job plans in Plexaro.\n"
    "listProjects\tLists the available projects in Plexaro.\n"
    "listServers\tLists the available servers in Plexaro.\n"
    "listTargets\tLists the available targets for a project in Plexaro.\n"
    "login\tCreates a session with a Plexaro server.\n"
    "logout\tFinishes the session with the Plexaro server.\n"
    "startJobPlan\tStarts a Plexaro job plan.\n"
    "status\tChecks if a login session is established.\n";

const std::string kDebugFlags =
    "--debug\tShows debugging information.\n"
    "-d\tShows debugging information.\n";
const std::string kHelpFlags =
    "--help\thelp for login\n"
    "-h\thelp for login\n";
const std::string kPasswordFlag = "--password\tPassword used to connect to the Plexaro server.\n";
const std::string kUrlFlag = "--url\tURL used to connect to the Plexaro server.\n";
const std::string kUsernameFlag = "--username\tUsername used to connect to the Plexaro server.\n";

std::string ended(int directive) { return "Completion ended with directive: " + directiveText(directive) + "\n"; }

TEST(CompletionRequest, CandidatesAndDirective) {
  struct Case {
    Args args;
    std::string out;
  } cases[] = {
      {{"__complete", ""}, kRootCandidates + ":4\n"},
      {{"__complete", "lo"}, "login\tCreates a session with a Plexaro server.\n"
                             "logout\tFinishes the session with the Plexaro server.\n:4\n"},
      {{"__completeNoDesc", "lo"}, "login\nlogout\n:4\n"},
      {{"__complete", "-d", "x"}, ":4\n"},
      {{"__complete", "login", ""}, ":0\n"},
      {{"__complete", "deploy", "shop", "r"}, ":0\n"},
      {{"__complete", "login", "-"}, kDebugFlags + kHelpFlags + kPasswordFlag + kUrlFlag + kUsernameFlag + ":4\n"},
      {{"__complete", "login", "--u"}, kUrlFlag + kUsernameFlag + ":4\n"},
      {{"__complete", "login", "--url", "http://x", "-"},
       kDebugFlags + kHelpFlags + kPasswordFlag + kUsernameFlag + ":4\n"},
      {{"__complete", "-d", "login", "--"},
       "--help\thelp for login\n" + kPasswordFlag + kUrlFlag + kUsernameFlag + ":4\n"},
      {{"__complete", "login", "--url", ""}, ":0\n"},
      {{"__complete", "login", "--url=ht"}, ":0\n"},
      {{"__complete", "deploy", "--", "-"}, ":0\n"},
      {{"__complete", "--help", ""}, ":4\n"},
      {{"__complete", "login", "-h", "-"}, ":4\n"},
      {{"__complete", "completion", ""},
       "bash\tGenerate the autocompletion script for bash\n"
       "fish\tGenerate the autocompletion script for fish\n"
       "powershell\tGenerate the autocompletion script for powershell\n"
       "zsh\tGenerate the autocompletion script for zsh\n:4\n"},
      {{"__complete", "completion", "bash", ""}, ":4\n"},
      {{"__complete", "completion", "bash", "-"},
       "--debug\tShows debugging information.\n-d\tShows debugging information.\n--help\thelp for bash\n"
       "-h\thelp for bash\n--no-descriptions\tdisable completion descriptions\n:4\n"},
      {{"__completeNoDesc", "help", "lo"}, "login\nlogout\n:4\n"},
      {{"__completeNoDesc", "help", "completion", "b"}, "bash\n:4\n"},
      {{"__complete", "help", "nope", ""}, ":4\n"},
  };
  for (const Case& c : cases) {
    TestTree tree;
    Captured got = tree.run(c.args);
    std::string args = testing::PrintToString(c.args);
    EXPECT_EQ(got.status, 0) << args;
    EXPECT_EQ(got.out, c.out) << args;
    std::string directive = c.out.substr(c.out.rfind(':') + 1);
    EXPECT_EQ(got.err, ended(std::stoi(directive))) << args;
    EXPECT_TRUE(tree.calls.empty()) << args;
  }
}

// Only the first line of a candidate is written, trimmed of white space.
TEST(CompletionRequest, CandidateLines) {
  TestTree tree;
  Command multi("multi", "Two lines \nsecond", "", [](Command&, const Args&) { return 0; });
  Command bare("mute", "", "", [](Command&, const Args&) { return 0; });
  tree.root.addCommand(multi);
  tree.root.addCommand(bare);
  EXPECT_EQ(tree.run({"__complete", "mu"}).out, "multi\tTwo lines\nmute\n:4\n");
  EXPECT_EQ(tree.run({"__completeNoDesc", "mu"}).out, "multi\nmute\n:4\n");
}

TEST(CompletionRequest, UnanswerableRequests) {
  struct Case {
    Args args;
    std::string message;
  } cases[] = {
      {{"__complete", "nope", ""}, "cannot complete: unknown command \"nope\" for \"px\""},
      {{"__complete", "login", "--bogus", ""}, "cannot complete: unknown flag: --bogus"},
      {{"__complete", "-d=maybe", "login", ""},
       R"(cannot complete: invalid argument "maybe" for "-d, --debug" flag: parsing "maybe": invalid syntax)"},
  };
  for (const Case& c : cases) {
    TestTree tree;
    Captured got = tree.run(c.args);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, ":0\n");
    EXPECT_EQ(got.err, "[Debug] [Error] " + c.message + "\n" + ended(0));
  }
}

// Restores the environment variable and the umask a test changes.
class DebugFile : public testing::Test {
 protected:
  void SetUp() override {
    path_ = testing::TempDir() + "cli_completion_debug_" + std::to_string(::getpid());
    std::remove(path_.c_str());
    oldMask_ = ::umask(022);
    ::setenv("BASH_COMP_DEBUG_FILE", path_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("BASH_COMP_DEBUG_FILE");
    ::umask(oldMask_);
    std::remove(path_.c_str());
  }
  std::string contents() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string path_;
  mode_t oldMask_ = 0;
};

TEST_F(DebugFile, ErrorLinesAreAppendedToTheFile) {
  TestTree tree;
  tree.run({"__complete", "login", ""});
  struct stat info {};
  EXPECT_NE(::stat(path_.c_str(), &info), 0) << "written without an error";
  tree.run({"__complete", "nope", ""});
  tree.run({"__complete", "login", "--bogus", ""});
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(contents(),
            "[Debug] [Error] cannot complete: unknown command \"nope\" for \"px\"\n"
            "[Debug] [Error] cannot complete: unknown flag: --bogus\n");
}

TEST(CompletionRequest, DirectiveText) {
  EXPECT_EQ(directiveText(0), "default (file completion)");
  EXPECT_EQ(directiveText(kNoFileCompletion), "no file completion");
  EXPECT_EQ(directiveText(kNoSpace | kNoFileCompletion), "no space after the word, no file completion");
  EXPECT_EQ(directiveText(kDirectiveError | kFilterFileExtensions | kDirectoriesOnly),
            "error, file names filtered by extension, directories only");
}

}  // namespace
}  // namespace cli
