/*
 * Runs the sample command tree through completion requests and compares the exact text written to
 * the output and error streams. Each case gets a fresh SampleTree. The DebugFile fixture points
 * BASH_COMP_DEBUG_FILE at a temporary file and fixes the umask, so the created file's mode can be
 * checked.
 */
#include "cli/completion_request.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli/sample_tree.h"

namespace cli {
namespace {

// The root's children, sorted by name and including the completion and help commands, as
// "name\tsummary" lines.
const std::string kRootCandidates =
    "bake\tBakes a recipe in a specified oven.\n"
    "completion\tGenerate the autocompletion script for the specified shell\n"
    "help\tHelp about any command\n"
    "listIngredients\tLists the ingredients on a shelf of the kitchen.\n"
    "listMenus\tLists the menus of the kitchen.\n"
    "listOvens\tLists the ovens of the kitchen.\n"
    "listRecipes\tLists the recipes of the kitchen.\n"
    "listTimers\tLists the timers of a recipe in the kitchen.\n"
    "signin\tSigns a cook in to the kitchen.\n"
    "signout\tSigns the cook out of the kitchen.\n"
    "startTimer\tStarts a kitchen timer.\n"
    "state\tChecks whether a cook is signed in.\n";

// Offered under both signin and completion bash, ahead of those commands' own flags.
const std::string kDebugFlags =
    "--debug\tShows debugging information.\n"
    "-d\tShows debugging information.\n";
// The help flag's usage names the command it was given to, here signin.
const std::string kHelpFlags =
    "--help\thelp for signin\n"
    "-h\thelp for signin\n";
const std::string kPasswordFlag = "--password\tPassword of the cook.\n";
const std::string kSiteFlag = "--site\tSite of the kitchen.\n";
const std::string kUsernameFlag = "--username\tName of the cook.\n";

// The diagnostic line that every request ends with on the error stream.
std::string ended(int directive) { return "Completion ended with directive: " + directiveText(directive) + "\n"; }

// These are the expected outputs for each command line. ":0" means nothing applies: signin has no
// children, "bake shop r" already has a positional word, --site has no fixed values, and "--"
// makes "-" an argument. ":4" with no lines comes from children that do not match, or from a help
// flag.
TEST(CompletionRequest, CandidatesAndDirective) {
  struct Case {
    Args args;
    std::string out;
  } cases[] = {
      {{"__complete", ""}, kRootCandidates + ":4\n"},
      {{"__complete", "si"},
       "signin\tSigns a cook in to the kitchen.\n"
       "signout\tSigns the cook out of the kitchen.\n:4\n"},
      {{"__completeNoDesc", "si"}, "signin\nsignout\n:4\n"},
      {{"__complete", "-d", "x"}, ":4\n"},
      {{"__complete", "signin", ""}, ":0\n"},
      {{"__complete", "bake", "shop", "r"}, ":0\n"},
      {{"__complete", "signin", "-"}, kDebugFlags + kHelpFlags + kPasswordFlag + kSiteFlag + kUsernameFlag + ":4\n"},
      {{"__complete", "signin", "--s"}, kSiteFlag + ":4\n"},
      {{"__complete", "signin", "--site", "http://x", "-"},
       kDebugFlags + kHelpFlags + kPasswordFlag + kUsernameFlag + ":4\n"},
      {{"__complete", "-d", "signin", "--"},
       "--help\thelp for signin\n" + kPasswordFlag + kSiteFlag + kUsernameFlag + ":4\n"},
      {{"__complete", "signin", "--site", ""}, ":0\n"},
      {{"__complete", "signin", "--site=ht"}, ":0\n"},
      {{"__complete", "bake", "--", "-"}, ":0\n"},
      {{"__complete", "--help", ""}, ":4\n"},
      {{"__complete", "signin", "-h", "-"}, ":4\n"},
      {{"__complete", "completion", ""},
       "bash\tGenerate the autocompletion script for bash\n"
       "fish\tGenerate the autocompletion script for fish\n"
       "powershell\tGenerate the autocompletion script for powershell\n"
       "zsh\tGenerate the autocompletion script for zsh\n:4\n"},
      {{"__complete", "completion", "bash", ""}, ":4\n"},
      {{"__complete", "completion", "bash", "-"},
       "--debug\tShows debugging information.\n-d\tShows debugging information.\n--help\thelp for bash\n"
       "-h\thelp for bash\n--no-descriptions\tdisable completion descriptions\n:4\n"},
      {{"__completeNoDesc", "help", "si"}, "signin\nsignout\n:4\n"},
      {{"__completeNoDesc", "help", "completion", "b"}, "bash\n:4\n"},
      {{"__complete", "help", "nope", ""}, ":4\n"},
  };
  for (const Case& c : cases) {
    SampleTree tree;
    Captured got = tree.run(c.args);
    std::string args = testing::PrintToString(c.args);
    EXPECT_EQ(got.status, 0) << args;
    EXPECT_EQ(got.out, c.out) << args;
    // The directive is the text after the last ":" of the expected output; for "...\n:4\n", stoi
    // reads 4 and stops at the newline.
    std::string directive = c.out.substr(c.out.rfind(':') + 1);
    EXPECT_EQ(got.err, ended(std::stoi(directive))) << args;
    EXPECT_TRUE(tree.calls.empty()) << args;
  }
}

// Only the first line of a candidate is written, trimmed of white space.
TEST(CompletionRequest, CandidateLines) {
  SampleTree tree;
  // The summary has a trailing space before its line break, to show that only "Two lines"
  // survives. The empty summary of "mute" shows that the trailing tab is trimmed as well.
  Command multi("multi", "Two lines \nsecond", "", [](Command&, const Args&, const Streams&) { return 0; });
  Command bare("mute", "", "", [](Command&, const Args&, const Streams&) { return 0; });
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
      {{"__complete", "nope", ""}, "cannot complete: unknown command \"nope\" for \"kt\""},
      {{"__complete", "signin", "--bogus", ""}, "cannot complete: unknown flag: --bogus"},
      {{"__complete", "-d=maybe", "signin", ""},
       R"(cannot complete: invalid argument "maybe" for "-d, --debug" flag: parsing "maybe": invalid syntax)"},
  };
  for (const Case& c : cases) {
    SampleTree tree;
    Captured got = tree.run(c.args);
    EXPECT_EQ(got.status, 0);
    // A failed request still writes a directive, 0, with no candidates, and its error line comes
    // before the diagnostic line.
    EXPECT_EQ(got.out, ":0\n");
    EXPECT_EQ(got.err, "[Debug] [Error] " + c.message + "\n" + ended(0));
  }
}

// Restores the environment variable and the umask a test changes.
class DebugFile : public testing::Test {
 protected:
  void SetUp() override {
    // The path is named after the process id, so separate test processes do not share the file. It
    // is removed first so a leftover file cannot pass the checks.
    path_ = testing::TempDir() + "cli_completion_debug_" + std::to_string(::getpid());
    std::remove(path_.c_str());
    // umask 022 makes the created file's mode exactly 0644; the old mask is kept for TearDown.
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
  SampleTree tree;
  tree.run({"__complete", "signin", ""});
  struct stat info {};
  // A request without an error must not create the file.
  EXPECT_NE(::stat(path_.c_str(), &info), 0) << "written without an error";
  tree.run({"__complete", "nope", ""});
  tree.run({"__complete", "signin", "--bogus", ""});
  ASSERT_EQ(::stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  // The two failing requests append one line each, in the order they ran.
  EXPECT_EQ(contents(),
            "[Debug] [Error] cannot complete: unknown command \"nope\" for \"kt\"\n"
            "[Debug] [Error] cannot complete: unknown flag: --bogus\n");
}

// 0 has its own text; when several bits are set they are named lowest first.
TEST(CompletionRequest, DirectiveText) {
  EXPECT_EQ(directiveText(0), "default (file completion)");
  EXPECT_EQ(directiveText(kNoFileCompletion), "no file completion");
  EXPECT_EQ(directiveText(kNoSpace | kNoFileCompletion), "no space after the word, no file completion");
  EXPECT_EQ(directiveText(kDirectiveError | kFilterFileExtensions | kDirectoriesOnly),
            "error, file names filtered by extension, directories only");
}

}  // namespace
}  // namespace cli
