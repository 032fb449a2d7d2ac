// The completion scripts in real shells: each script is written next to a
// program named px that answers completion requests, and a shell completes
// command lines with it as it would at the prompt (bash through its
// completion variables, zsh on a pseudo-terminal, fish with `complete -C`).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/completion_script.h"
#include "support/process.h"
#include "support/px_runner.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessOptions;
using testsupport::ProcessResult;
using testsupport::runProcess;
using Lines = std::vector<std::string>;

// The program whose answers the shells receive. Empty: the fake of
// completion/fake_px.sh, which also logs the requests it gets and answers the
// extra cases marked fakeOnly below.
constexpr std::string_view kProgramUnderTest = "";

bool usingFake() { return kProgramUnderTest.empty(); }

std::string fixtureDir() {
  if (const char* root = std::getenv("PX_SOURCE_DIR")) {
    return std::string(root) + "/tests/completion";
  }
  return PX_COMPLETION_FIXTURES;
}

// The full path of an executable found on PATH, or "" when there is none.
std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

Lines sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The lines of `text` that begin with `tag`, without it.
Lines tagged(const std::string& text, std::string_view tag) {
  Lines out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(tag)) out.push_back(line.substr(tag.size()));
  }
  return out;
}

Lines splitLines(const std::string& text) { return tagged(text, ""); }

// The non-empty "match:" lines of a zsh capture.
Lines zshMatches(const std::string& capture) {
  Lines out;
  for (auto& m : tagged(capture, "match:")) {
    if (!m.empty()) out.push_back(m);
  }
  return out;
}

// Each description shows in some "display:" line of a zsh capture.
void expectDescriptionsShown(const std::string& capture, const Lines& descriptions) {
  const Lines shown = tagged(capture, "display:");
  for (const std::string& description : descriptions) {
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [&](const std::string& s) { return s.find(description) != std::string::npos; }))
        << "no candidate shows \"" << description << "\"";
  }
}

// Keys typed into an interactive bash and the line they leave.
struct TtyCase {
  std::string keys;      // "\t" completes (COMP_TYPE 9, or 33/64 with the settings)
  Lines settings;        // readline settings given to bind
  std::string line;      // the line after the keys
  std::string received;  // when set, the line is run and this is what the program got
};

// A scratch setup: bin/ holds the program (and is first on PATH), work/ is the
// working directory with two files and a folder sub/ holding inner/.
class CompletionShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"bin", "work/sub/inner", "home"}) fs::create_directories(path(dir));
    testsupport::writeFile(path("work/alpha.txt"), "a\n");
    testsupport::writeFile(path("work/beta.log"), "b\n");
  }

  std::string path(const std::string& relative) const { return tmp_.path() + "/" + relative; }

  // Puts the program under test into bin/ under `name`.
  void installProgram(const std::string& name) {
    std::string target = path("bin/" + name);
    fs::remove(target);
    if (!realProgram_.empty()) {
      fs::create_symlink(realProgram_, target);
    } else if (usingFake()) {
      testsupport::writeFile(target, testsupport::readFile(fixtureDir() + "/fake_px.sh"));
      chmod(target.c_str(), 0755);
    } else {
      fs::create_symlink(std::string(kProgramUnderTest), target);
    }
  }

  // Writes the script for `shell` and installs the program it completes.
  std::string writeScript(cli::Shell shell, const std::string& program = "px", bool descriptions = true) {
    installProgram(program);
    std::string file = path("script-" + program + (descriptions ? "" : "-nodesc"));
    testsupport::writeFile(file, cli::completionScript(shell, program, descriptions));
    return file;
  }

  ProcessResult run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extraEnv = {}) {
    ProcessOptions options;
    options.env = testsupport::baseEnvironment(path("home"));
    for (const auto& [name, value] : extraEnv) options.env[name] = value;
    options.env["PATH"] = path("bin") + ":" + options.env["PATH"];
    options.env["TERM"] = "dumb";
    options.env["FAKE_PX_LOG"] = path("requests.log");
    options.workingDirectory = path("work");
    options.timeoutSeconds = 120;
    return runProcess(argv, options);
  }

  // The requests the fake received, each as "[arg][arg]...".
  Lines requests() const {
    std::error_code ec;
    if (!fs::exists(path("requests.log"), ec)) return {};
    return splitLines(testsupport::readFile(path("requests.log")));
  }

  // Runs `c` in an interactive bash; checks the line and, when the case runs
  // it, what the program received, and that nothing else ran.
  void expectTty(const std::string& script, bool withBashCompletion, const TtyCase& c, const std::string& then,
                 const std::function<std::string()>& received) {
    fs::remove(path("capture"));
    std::string keys = c.keys + "\x14";
    if (!c.received.empty()) keys += then;
    std::vector<std::string> argv = {
        shell("zsh"),    "-f", fixtureDir() + "/drive_bash_tty.zsh", script, withBashCompletion ? "1" : "0",
        path("capture"), keys};
    argv.insert(argv.end(), c.settings.begin(), c.settings.end());
    ProcessResult r = run(argv);
    ASSERT_EQ(r.status, 0) << "no answer from bash\n" << r.out << r.err;
    const Lines buffers = tagged(r.out, "buffer:");
    ASSERT_FALSE(buffers.empty()) << r.out;
    EXPECT_EQ(buffers.front(), c.line);
    if (!c.received.empty()) {
      EXPECT_EQ(received(), c.received);
    }
    EXPECT_FALSE(fs::exists(path("work/PWNED"))) << "a name ran a command";
    fs::remove(path("work/PWNED"));
  }

  std::string shell(const std::string& name) {
    std::string found = findOnPath(name);
    if (found.empty()) ADD_FAILURE() << name << " is not installed";
    return found;
  }

 protected:
  // When set, the program installed in place of the fake.
  std::string realProgram_;

 private:
  testsupport::TempDir tmp_;
};

// ---------------------------------------------------------------------------
// bash

struct BashCase {
  std::string line;          // as typed, the cursor at its end
  Lines words;               // the line split as bash splits it (also at = and :)
  int type;                  // COMP_TYPE: 9 a first tab, 63 the list after a second
  Lines replies;             // COMPREPLY, in any order
  Lines options;             // the compopt calls
  std::string request = "";  // what the fake must have received, when set
  bool fakeOnly = false;
};

const std::vector<BashCase>& bashCases() {
  static const std::vector<BashCase> cases = {
      {"px lo", {"px", "lo"}, 9, {"login", "logout"}, {}, "[__complete][lo]"},
      {"px list",
       {"px", "list"},
       9,
       {"listInstallations", "listJobPlans", "listProjects", "listServers", "listTargets"},
       {}},
      // Several candidates listed: descriptions beside the names.
      {"px login --u",
       {"px", "login", "--u"},
       63,
       {"--url       (URL used to connect to the Plexaro server.)",
        "--username  (Username used to connect to the Plexaro server.)"},
       {}},
      {"px help lo",
       {"px", "help", "lo"},
       63,
       {"login   (Creates a session with a Plexaro server.)",
        "logout  (Finishes the session with the Plexaro server.)"},
       {}},
      // A single candidate is inserted as it is, even on a listing tab.
      {"px logi", {"px", "logi"}, 63, {"login"}, {}},
      // Quotes are removed from the word before it is asked about; the
      // candidates take the place of the open quote, closed again.
      {"px \"lo", {"px", "\"lo"}, 9, {"\"login\"", "\"logout\""}, {}, "[__complete][lo]"},
      // Directive 4 without candidates: nothing, not even file names.
      {"px completion bash ", {"px", "completion", "bash", ""}, 9, {}, {}},
      // Directive 0: file names, and the empty word reaches the program.
      {"px listTargets ",
       {"px", "listTargets", ""},
       9,
       {"alpha.txt", "beta.log", "sub"},
       {"-o filenames"},
       "[__complete][listTargets][]"},
      // Directive 2: no space. The pieces of "--url=h" go out as one word and
      // readline replaces only the text after the last "=" or ":".
      {"px login --url=h",
       {"px", "login", "--url", "=", "h"},
       9,
       {"http://localhost:9090/"},
       {"-o nospace"},
       "[__complete][login][--url=h]",
       true},
      {"px login --url=http://lo",
       {"px", "login", "--url", "=", "http", ":", "//lo"},
       9,
       {"//localhost:9090/"},
       {"-o nospace"},
       "[__complete][login][--url=http://lo]",
       true},
      {"px pick-ext ", {"px", "pick-ext", ""}, 9, {"alpha.txt", "sub"}, {"-o filenames"}, "", true},
      {"px pick-dir ", {"px", "pick-dir", ""}, 9, {"sub"}, {"-o filenames"}, "", true},
      {"px pick-in-sub ", {"px", "pick-in-sub", ""}, 9, {"inner"}, {"-o filenames"}, "", true},
      {"px fail", {"px", "fail"}, 9, {}, {}, "", true},
  };
  return cases;
}

class BashCompletionTest : public CompletionShellTest {
 protected:
  // Completes `words` with the script in a fresh bash, with or without
  // bash-completion loaded first; the result as printed by the driver.
  ProcessResult complete(const std::string& script, bool withBashCompletion, int type, const std::string& line,
                         const Lines& words) {
    std::vector<std::string> argv = {shell("bash"),
                                     "--norc",
                                     "--noprofile",
                                     fixtureDir() + "/drive_bash.bash",
                                     script,
                                     withBashCompletion ? "1" : "0",
                                     std::to_string(type),
                                     line};
    argv.insert(argv.end(), words.begin(), words.end());
    return run(argv);
  }

  // The ways bash runs here: with bash-completion when it is installed, and
  // without.
  std::vector<bool> variants() {
    std::vector<bool> out = {false};
    if (fs::exists("/usr/share/bash-completion/bash_completion")) out.push_back(true);
    return out;
  }
};

TEST_F(BashCompletionTest, CompletesLikeReadline) {
  std::string script = writeScript(cli::Shell::kBash);
  for (bool withBashCompletion : variants()) {
    for (const BashCase& c : bashCases()) {
      if (c.fakeOnly && !usingFake()) continue;
      SCOPED_TRACE(c.line + (withBashCompletion ? " (with bash-completion)" : ""));
      fs::remove(path("requests.log"));
      ProcessResult r = complete(script, withBashCompletion, c.type, c.line, c.words);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");  // the program's diagnostics stay hidden
      EXPECT_EQ(sorted(tagged(r.out, "reply:")), sorted(c.replies));
      EXPECT_EQ(tagged(r.out, "compopt:"), c.options);
      if (usingFake() && !c.request.empty()) {
        EXPECT_EQ(requests(), Lines{c.request});
      }
    }
  }
}

TEST_F(BashCompletionTest, WithoutDescriptionsAsksForNone) {
  std::string script = writeScript(cli::Shell::kBash, "px", false);
  ProcessResult r = complete(script, false, 63, "px login --u", {"px", "login", "--u"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sorted(tagged(r.out, "reply:")), (Lines{"--url", "--username"}));
  if (usingFake()) {
    EXPECT_EQ(requests(), Lines{"[__completeNoDesc][login][--u]"});
  }
}

// ---------------------------------------------------------------------------
// zsh

struct ZshCase {
  std::string how;     // "source" or "fpath" (autoloaded by compinit)
  std::string line;    // typed before the tab
  Lines matches;       // the candidates completion added, in any order
  Lines descriptions;  // texts that must appear in the listed candidates
  std::string buffer;  // the line after the tab
  bool fakeOnly = false;
};

const std::vector<ZshCase>& zshCases() {
  static const std::vector<ZshCase> cases = {
      {"source",
       "px lo",
       {"login", "logout"},
       {"Creates a session with a Plexaro server.", "Finishes the session with the Plexaro server."},
       "px log"},
      {"fpath",
       "px login --u",
       {"--url", "--username"},
       {"URL used to connect to the Plexaro server."},
       "px login --u"},
      // A single candidate is inserted, followed by a space.
      {"fpath", "px logi", {"login"}, {}, "px login "},
      {"fpath", "px listTargets ", {"alpha.txt", "beta.log", "sub"}, {}, "px listTargets "},
      {"source", "px completion bash ", {}, {}, "px completion bash "},
      // Directive 2: no space after the word; the colons survive _describe.
      {"source",
       "px login --url=h",
       {"--url=http://localhost:9090/"},
       {"The local server"},
       "px login --url=http://localhost:9090/",
       true},
      {"source", "px pick-ext ", {"alpha.txt", "sub"}, {}, "px pick-ext ", true},
      {"fpath", "px pick-in-sub ", {"inner"}, {}, "px pick-in-sub inner/", true},
      {"source", "px fail", {}, {}, "px fail", true},
  };
  return cases;
}

class ZshCompletionTest : public CompletionShellTest {
 protected:
  ProcessResult complete(const std::string& script, const std::string& how, const std::string& program,
                         const std::string& line) {
    fs::remove_all(path("capture.fpath"));
    fs::remove(path("capture"));
    return run({shell("zsh"), "-f", fixtureDir() + "/drive_zsh.zsh", script, how, program, line, path("capture")});
  }

  // The candidates of a capture, sorted, once each (_files may offer a
  // folder under two tags), without the empty lines of empty compadd calls.
  static Lines matches(const std::string& capture) {
    Lines out = sorted(zshMatches(capture));
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }
};

TEST_F(ZshCompletionTest, CompletesAtThePrompt) {
  std::string script = writeScript(cli::Shell::kZsh);
  for (const ZshCase& c : zshCases()) {
    if (c.fakeOnly && !usingFake()) continue;
    SCOPED_TRACE(c.how + ": " + c.line);
    ProcessResult r = complete(script, c.how, "px", c.line);
    ASSERT_EQ(r.status, 0) << "no answer from zsh\n" << r.out << r.err;
    EXPECT_EQ(tagged(r.out, "registered:"), Lines{"_px"});
    EXPECT_EQ(matches(r.out), sorted(c.matches));
    expectDescriptionsShown(r.out, c.descriptions);
    EXPECT_EQ(tagged(r.out, "buffer:"), Lines{c.buffer});
  }
}

TEST_F(ZshCompletionTest, WithoutDescriptionsShowsNamesOnly) {
  std::string script = writeScript(cli::Shell::kZsh, "px", false);
  ProcessResult r = complete(script, "fpath", "px", "px lo");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(matches(r.out), (Lines{"login", "logout"}));
  for (const std::string& shown : tagged(r.out, "display:")) {
    EXPECT_TRUE(shown == "login" || shown == "logout") << shown;
  }
  if (usingFake()) {
    EXPECT_EQ(requests(), Lines{"[__completeNoDesc][lo]"});
  }
}

// ---------------------------------------------------------------------------
// fish

struct FishCase {
  std::string line;
  Lines candidates;  // what `complete -C` prints: name, tab, description
  bool fakeOnly = false;
};

const std::vector<FishCase>& fishCases() {
  static const std::vector<FishCase> cases = {
      {"px lo",
       {"login\tCreates a session with a Plexaro server.", "logout\tFinishes the session with the Plexaro server."}},
      {"px list",
       {"listInstallations\tLists the available installations for a server in Plexaro.",
        "listJobPlans\tLists the available job plans in Plexaro.",
        "listProjects\tLists the available projects in Plexaro.",
        "listServers\tLists the available servers in Plexaro.",
        "listTargets\tLists the available targets for a project in Plexaro."}},
      {"px login --u",
       {"--url\tURL used to connect to the Plexaro server.",
        "--username\tUsername used to connect to the Plexaro server."}},
      {"px help lo",
       {"login\tCreates a session with a Plexaro server.", "logout\tFinishes the session with the Plexaro server."}},
      {"px 'lo",
       {"login\tCreates a session with a Plexaro server.", "logout\tFinishes the session with the Plexaro server."}},
      {"px listTargets ", {"alpha.txt", "beta.log", "sub/"}},
      {"px completion bash ", {}},
      {"px login --url=h", {"--url=http://localhost:9090/\tThe local server"}, true},
      {"px pick-ext ", {"alpha.txt", "sub/"}, true},
      {"px pick-dir ", {"sub/"}, true},
      {"px pick-in-sub ", {"inner/"}, true},
      {"px fail", {}, true},
  };
  return cases;
}

class FishCompletionTest : public CompletionShellTest {
 protected:
  ProcessResult complete(const std::string& script, const std::string& line) {
    return run({shell("fish"), "--no-config", "-c", "source $argv[1]; complete -C $argv[2]", script, line});
  }
};

TEST_F(FishCompletionTest, CompletesLikeTheCommandLine) {
  std::string script = writeScript(cli::Shell::kFish);
  for (const FishCase& c : fishCases()) {
    if (c.fakeOnly && !usingFake()) continue;
    SCOPED_TRACE(c.line);
    ProcessResult r = complete(script, c.line);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(sorted(splitLines(r.out)), sorted(c.candidates));
  }
}

TEST_F(FishCompletionTest, EmptyWordReachesTheProgram) {
  if (!usingFake()) GTEST_SKIP() << "needs the request log of the fake";
  std::string script = writeScript(cli::Shell::kFish);
  ProcessResult r = complete(script, "px listTargets ");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(requests(), Lines{"[__complete][listTargets][]"});
}

TEST_F(FishCompletionTest, WithoutDescriptionsShowsNamesOnly) {
  std::string script = writeScript(cli::Shell::kFish, "px", false);
  ProcessResult r = complete(script, "px lo");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sorted(splitLines(r.out)), (Lines{"login", "logout"}));
}

// ---------------------------------------------------------------------------
// The built px against px-sandbox: the server's names at the prompt

class ServerNamesTest : public CompletionShellTest {
 protected:
  void SetUp() override {
    CompletionShellTest::SetUp();
    realProgram_ = testsupport::pxBinary();
    ASSERT_TRUE(sandbox_.running()) << sandbox_.startLine();
    ProcessResult r = testsupport::runPx(path("home"), {"login", "--url", sandbox_.url()});
    ASSERT_EQ(r.status, 0) << r.out;
  }

  testsupport::Sandbox sandbox_;
};

TEST_F(ServerNamesTest, Bash) {
  const BashCase cases[] = {
      {"px deploy sh", {"px", "deploy", "sh"}, 9, {"shop"}, {}},
      {"px deploy shop rel-7 web01.app.",
       {"px", "deploy", "shop", "rel-7", "web01.app."},
       9,
       {"web01.app.prod", "web01.app.blue"},
       {}},
      {"px startJobPlan ",
       {"px", "startJobPlan", ""},
       63,
       {"7   (Nightly rollout)", "12  (Database patch window)", "42  (Full release)"},
       {}},
      // No names for the package, and no file names either.
      {"px deploy shop ", {"px", "deploy", "shop", ""}, 9, {}, {}},
  };
  std::string script = writeScript(cli::Shell::kBash);
  for (bool withBashCompletion : {false, true}) {
    if (withBashCompletion && !fs::exists("/usr/share/bash-completion/bash_completion")) {
      ADD_FAILURE() << "bash-completion is not installed";
      continue;
    }
    for (const BashCase& c : cases) {
      SCOPED_TRACE(c.line + (withBashCompletion ? " (with bash-completion)" : ""));
      std::vector<std::string> argv = {shell("bash"),
                                       "--norc",
                                       "--noprofile",
                                       fixtureDir() + "/drive_bash.bash",
                                       script,
                                       withBashCompletion ? "1" : "0",
                                       std::to_string(c.type),
                                       c.line};
      argv.insert(argv.end(), c.words.begin(), c.words.end());
      ProcessResult r = run(argv);
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(sorted(tagged(r.out, "reply:")), sorted(c.replies));
      EXPECT_EQ(tagged(r.out, "compopt:"), c.options);
    }
  }
}

TEST_F(ServerNamesTest, Zsh) {
  const ZshCase cases[] = {
      {"source", "px deploy sh", {"shop"}, {}, "px deploy shop "},
      {"fpath",
       "px deploy shop rel-7 web01.app.",
       {"web01.app.prod", "web01.app.blue"},
       {},
       "px deploy shop rel-7 web01.app."},
      {"fpath",
       "px startJobPlan ",
       {"7", "12", "42"},
       {"Nightly rollout", "Database patch window", "Full release"},
       "px startJobPlan "},
      {"source", "px deploy shop ", {}, {}, "px deploy shop "},
  };
  std::string script = writeScript(cli::Shell::kZsh);
  for (const ZshCase& c : cases) {
    SCOPED_TRACE(c.how + ": " + c.line);
    fs::remove_all(path("capture.fpath"));
    fs::remove(path("capture"));
    ProcessResult r =
        run({shell("zsh"), "-f", fixtureDir() + "/drive_zsh.zsh", script, c.how, "px", c.line, path("capture")});
    ASSERT_EQ(r.status, 0) << "no answer from zsh\n" << r.out << r.err;
    EXPECT_EQ(sorted(zshMatches(r.out)), sorted(c.matches));
    expectDescriptionsShown(r.out, c.descriptions);
    EXPECT_EQ(tagged(r.out, "buffer:"), Lines{c.buffer});
  }
}

TEST_F(ServerNamesTest, Fish) {
  const FishCase cases[] = {
      {"px deploy sh", {"shop\tOnline shop front end"}},
      {"px deploy shop rel-7 web01.app.", {"web01.app.prod", "web01.app.blue"}},
      {"px startJobPlan ", {"7\tNightly rollout", "12\tDatabase patch window", "42\tFull release"}},
      {"px deploy shop ", {}},
  };
  std::string script = writeScript(cli::Shell::kFish);
  for (const FishCase& c : cases) {
    SCOPED_TRACE(c.line);
    ProcessResult r =
        run({shell("fish"), "--no-config", "-c", "source $argv[1]; complete -C $argv[2]", script, c.line});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(sorted(splitLines(r.out)), sorted(c.candidates));
  }
}

// Without the server, each shell offers what it offered before: file names.
TEST_F(ServerNamesTest, StoppedSandboxLeavesFileNames) {
  sandbox_.stop();
  {
    SCOPED_TRACE("bash");
    std::string script = writeScript(cli::Shell::kBash);
    ProcessResult r = run({shell("bash"), "--norc", "--noprofile", fixtureDir() + "/drive_bash.bash", script, "1", "9",
                           "px listInstallations ", "px", "listInstallations", ""});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(sorted(tagged(r.out, "reply:")), (Lines{"alpha.txt", "beta.log", "sub"}));
  }
  {
    SCOPED_TRACE("zsh");
    std::string script = writeScript(cli::Shell::kZsh);
    ProcessResult r = run({shell("zsh"), "-f", fixtureDir() + "/drive_zsh.zsh", script, "fpath", "px",
                           "px startJobPlan ", path("capture")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    Lines matches;
    for (auto& m : tagged(r.out, "match:")) {
      if (!m.empty() && std::find(matches.begin(), matches.end(), m) == matches.end()) matches.push_back(m);
    }
    EXPECT_EQ(sorted(matches), (Lines{"alpha.txt", "beta.log", "sub"}));
  }
  {
    SCOPED_TRACE("fish");
    std::string script = writeScript(cli::Shell::kFish);
    ProcessResult r =
        run({shell("fish"), "--no-config", "-c", "source $argv[1]; complete -C $argv[2]", script, "px deploy "});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(sorted(splitLines(r.out)), (Lines{"alpha.txt", "beta.log", "sub/"}));
  }
}

// ---------------------------------------------------------------------------
// Names the shell must take literally: the server lists them, TAB puts them
// on the line, and px deploy must receive exactly them.

// Each name begins differently, except "my shop" and "my store".
constexpr std::string_view kLiteralFixture = R"({"projects": [
  {"name": "semi;touch PWNED", "description": "Semicolon"},
  {"name": "a$(touch PWNED)b", "description": "Dollar"},
  {"name": "b`touch PWNED`", "description": "Backquote"},
  {"name": "my shop", "description": "Shop one"},
  {"name": "my store", "description": "Store two"},
  {"name": "glob*?[ab]", "description": "Glob"},
  {"name": "~root", "description": "Tilde"},
  {"name": "it's \"q\"", "description": "Quotes"},
  {"name": "tail\\", "description": "Desc here"},
  {"name": "two\\\\back", "description": "C:\\dir"},
  {"name": "x!#&|<>(){}", "description": "Others"},
  {"name": "sub", "description": "Like the folder"}
]})";

struct LiteralCase {
  std::string typed;     // after "px deploy "; a tab follows
  std::string line;      // the word on the line after the tab (a space follows)
  std::string received;  // the project px deploy then sends
};

// The same in bash and zsh.
const std::vector<LiteralCase>& literalCases() {
  static const std::vector<LiteralCase> cases = {
      {"sem", R"(semi\;touch\ PWNED)", "semi;touch PWNED"},
      {"a", R"(a\$\(touch\ PWNED\)b)", "a$(touch PWNED)b"},
      {"b", R"(b\`touch\ PWNED\`)", "b`touch PWNED`"},
      {R"(my\ sh)", R"(my\ shop)", "my shop"},
      {"gl", R"(glob\*\?\[ab\])", "glob*?[ab]"},
      {R"(\~)", R"(\~root)", "~root"},
      {"it", R"(it\'s\ \"q\")", "it's \"q\""},
      {"ta", R"(tail\\)", "tail\\"},
      {"tw", R"(two\\\\back)", "two\\\\back"},
      {"x", R"(x\!\#\&\|\<\>\(\)\{\})", "x!#&|<>(){}"},
      // A local folder of that name adds no "/".
      {"su", "sub", "sub"},
  };
  return cases;
}

class LiteralNamesTest : public CompletionShellTest {
 protected:
  void SetUp() override {
    CompletionShellTest::SetUp();
    realProgram_ = testsupport::pxBinary();
    testsupport::writeFile(path("fixture.json"), std::string(kLiteralFixture));
    sandbox_ = std::make_unique<testsupport::Sandbox>(std::vector<std::string>{"--fixture", path("fixture.json")});
    ASSERT_TRUE(sandbox_->running()) << sandbox_->startLine();
    ProcessResult r = testsupport::runPx(path("home"), {"login", "--url", sandbox_->url()});
    ASSERT_EQ(r.status, 0) << r.out;
  }

  // The project of the last deployment the sandbox received.
  std::string deployedProject() {
    const std::vector<std::string> lines = sandbox_->requestLines();
    const std::string last = lines.empty() ? "" : lines.back();
    const nlohmann::json request = nlohmann::json::parse(last, nullptr, false);
    if (request.is_discarded() || request["segments"].size() < 5) return "(no deployment: " + last + ")";
    return request["segments"][4];
  }

  std::unique_ptr<testsupport::Sandbox> sandbox_;
};

TEST_F(LiteralNamesTest, BashInsertsOneLiteralWord) {
  std::vector<TtyCase> cases;
  for (const LiteralCase& c : literalCases()) {
    cases.push_back({"px deploy " + c.typed + "\t", {}, "px deploy " + c.line + " ", c.received});
  }
  const Lines ambiguous = {"set show-all-if-ambiguous on"};
  const Lines unmodified = {"set show-all-if-unmodified on"};
  const Lines menu = {R"("\C-o": menu-complete)"};
  const std::vector<TtyCase> more = {
      // An open quote is replaced by a whole quoted string.
      {"px deploy 'it\t", {}, R"(px deploy 'it'\''s "q"' )", "it's \"q\""},
      {"px deploy \"x\t", {}, R"(px deploy "x"'!'"#&|<>(){}" )", "x!#&|<>(){}"},
      {"px deploy my' st\t", {}, "px deploy my' store' ", "my store"},
      {"px deploy 'my st\t", ambiguous, "px deploy 'my store' ", "my store"},
      // Several names: their common part, quoted; a list inserts nothing.
      {"px deploy m\t", {}, R"(px deploy my\ s)", ""},
      {"px deploy m\t", ambiguous, R"(px deploy my\ s)", ""},
      {"px deploy m\t", unmodified, R"(px deploy my\ s)", ""},
      {"px deploy my\\ s\t", ambiguous, R"(px deploy my\ s)", ""},
      {"px deploy my\\ s\t\t", {}, R"(px deploy my\ s)", ""},
      {"px deploy 'm\t", ambiguous, "px deploy 'my s", ""},
      // Menu completion (37) and inserting every candidate (42).
      {"px deploy m\x0f", menu, R"(px deploy my\ shop )", "my shop"},
      {"px deploy m\x0f\x0f", menu, R"(px deploy my\ store )", "my store"},
      {"px deploy 'm\x1b*", {}, "px deploy 'my shop' 'my store' ", ""},
      {"px deploy a\x1b*", ambiguous, R"(px deploy a\$\(touch\ PWNED\)b )", "a$(touch PWNED)b"},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  std::string script = writeScript(cli::Shell::kBash);
  for (bool withBashCompletion : {false, true}) {
    for (const TtyCase& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.keys) + (c.settings.empty() ? "" : " " + c.settings[0]) +
                   (withBashCompletion ? " (with bash-completion)" : ""));
      expectTty(script, withBashCompletion, c, " rel-7 web01.app.prod\n", [&] { return deployedProject(); });
    }
  }
}

// The list of a second tab shows the names as they are; a list that comes
// with an insertion shows them quoted, as the common part is taken from them.
TEST_F(LiteralNamesTest, BashListsShowNamesAndDescriptions) {
  const BashCase cases[] = {
      {"px deploy my\\ s", {"px", "deploy", "my\\ s"}, 63, {"my shop   (Shop one)", "my store  (Store two)"}, {}},
      {"px deploy t", {"px", "deploy", "t"}, 63, {"tail\\      (Desc here)", "two\\\\back  (C:\\dir)"}, {}},
      {"px deploy my\\ s", {"px", "deploy", "my\\ s"}, 33, {"my\\ shop   (Shop one)", "my\\ store  (Store two)"}, {}},
      {"px deploy 'my s", {"px", "deploy", "'my s"}, 64, {"'my shop'   (Shop one)", "'my store'  (Store two)"}, {}},
  };
  std::string script = writeScript(cli::Shell::kBash);
  for (const BashCase& c : cases) {
    SCOPED_TRACE(c.line + " " + std::to_string(c.type));
    std::vector<std::string> argv = {shell("bash"), "--norc", "--noprofile",          fixtureDir() + "/drive_bash.bash",
                                     script,        "0",      std::to_string(c.type), c.line};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    ProcessResult r = run(argv);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sorted(tagged(r.out, "reply:")), sorted(c.replies));
  }
}

// Names the server lists twice, or that readline may take as alike: what a
// tab puts on the line is a name, never a description.
TEST_F(CompletionShellTest, BashDescriptionsNeverReachTheLine) {
  if (!usingFake()) GTEST_SKIP() << "needs the answers of the fake";
  const Lines ambiguous = {"set show-all-if-ambiguous on"};
  const Lines unmodified = {"set show-all-if-unmodified on"};
  const std::vector<TtyCase> cases = {
      {"px listInstallations w\t", ambiguous, "px listInstallations web01 ", "[listInstallations][web01]"},
      {"px listInstallations w\t", unmodified, "px listInstallations web01 ", "[listInstallations][web01]"},
      {"px listInstallations d\t", ambiguous, "px listInstallations dup ", "[listInstallations][dup]"},
      {"px listInstallations x\t",
       {"set show-all-if-ambiguous on", "set completion-ignore-case on"},
       "px listInstallations xa",
       ""},
      {"px lo\x1b*", {}, "px login logout ", ""},
  };
  std::string script = writeScript(cli::Shell::kBash);
  for (bool withBashCompletion : {false, true}) {
    for (const TtyCase& c : cases) {
      SCOPED_TRACE(testing::PrintToString(c.keys) + (c.settings.empty() ? "" : " " + c.settings[0]) +
                   (withBashCompletion ? " (with bash-completion)" : ""));
      fs::remove(path("requests.log"));
      expectTty(script, withBashCompletion, c, "\n", [&] {
        const Lines got = requests();
        return got.empty() ? "" : got.back();
      });
    }
  }
}

TEST_F(LiteralNamesTest, Zsh) {
  std::string script = writeScript(cli::Shell::kZsh);
  for (const LiteralCase& c : literalCases()) {
    SCOPED_TRACE(c.typed);
    fs::remove_all(path("capture.fpath"));
    fs::remove(path("capture"));
    ProcessResult r = run({shell("zsh"), "-f", fixtureDir() + "/drive_zsh.zsh", script, "source", "px",
                           "px deploy " + c.typed, path("capture"), " rel-7 web01.app.prod\n"});
    ASSERT_EQ(r.status, 0) << "no answer from zsh\n" << r.out << r.err;
    EXPECT_EQ(zshMatches(r.out), Lines{c.received});
    EXPECT_EQ(tagged(r.out, "buffer:"), Lines{"px deploy " + c.line + " "});
    EXPECT_EQ(deployedProject(), c.received);
    EXPECT_FALSE(fs::exists(path("work/PWNED"))) << "a name ran a command";
  }
  // Backslashes in names and descriptions show as they are in the list.
  fs::remove_all(path("capture.fpath"));
  fs::remove(path("capture"));
  ProcessResult r =
      run({shell("zsh"), "-f", fixtureDir() + "/drive_zsh.zsh", script, "fpath", "px", "px deploy t", path("capture")});
  ASSERT_EQ(r.status, 0) << "no answer from zsh\n" << r.out << r.err;
  EXPECT_EQ(sorted(zshMatches(r.out)), (Lines{"tail\\", "two\\\\back"}));
  expectDescriptionsShown(r.out, {"-- Desc here", "-- C:\\dir"});
}

TEST_F(LiteralNamesTest, Fish) {
  std::string script = writeScript(cli::Shell::kFish);
  for (const LiteralCase& c : literalCases()) {
    SCOPED_TRACE(c.typed);
    ProcessResult r =
        run({shell("fish"), "--no-config", "-c", "source $argv[1]; complete -C $argv[2] | string replace -r '\\t.*' ''",
             script, "px deploy " + c.typed});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(splitLines(r.out), Lines{c.received});
  }
}

// ---------------------------------------------------------------------------
// All shells

// A program name with "-" becomes part of function names in every script.
TEST_F(CompletionShellTest, ProgramNameWithDash) {
  const Lines expected = {"login", "logout"};
  {
    SCOPED_TRACE("bash");
    std::string script = writeScript(cli::Shell::kBash, "my-px");
    ProcessResult r = run({shell("bash"), "--norc", "--noprofile", fixtureDir() + "/drive_bash.bash", script, "0", "9",
                           "my-px lo", "my-px", "lo"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sorted(tagged(r.out, "reply:")), expected);
  }
  {
    SCOPED_TRACE("zsh");
    std::string script = writeScript(cli::Shell::kZsh, "my-px");
    ProcessResult r = run(
        {shell("zsh"), "-f", fixtureDir() + "/drive_zsh.zsh", script, "fpath", "my-px", "my-px lo", path("capture")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(tagged(r.out, "registered:"), Lines{"_my_px"});
    EXPECT_EQ(tagged(r.out, "buffer:"), Lines{"my-px log"});
  }
  {
    SCOPED_TRACE("fish");
    std::string script = writeScript(cli::Shell::kFish, "my-px");
    ProcessResult r = run({shell("fish"), "--no-config", "-c",
                           "source $argv[1]; complete -C $argv[2] | string replace -r '\\t.*' ''", script, "my-px lo"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sorted(splitLines(r.out)), expected);
  }
}

// The debug file never holds a password typed on the line, and a file the
// scripts create is readable by its owner only.
TEST_F(CompletionShellTest, DebugFileHidesPasswords) {
  struct Line {
    std::string line;
    Lines bashWords;  // split as bash splits it
  };
  const Line lines[] = {
      {"px login --password hunter2 --u", {"px", "login", "--password", "hunter2", "--u"}},
      {"px login --password=hunter2 --u", {"px", "login", "--password", "=", "hunter2", "--u"}},
      {"px login --password hunt", {"px", "login", "--password", "hunt"}},
      {"px login --url http://admin:hunter2@127.0.0.1/ --u",
       {"px", "login", "--url", "http", ":", "//admin", ":", "hunter2@127.0.0.1/", "--u"}},
      {"px login --url=http://admin:hunter2@127.0.0.1/ --u",
       {"px", "login", "--url", "=", "http", ":", "//admin", ":", "hunter2@127.0.0.1/", "--u"}},
  };
  const std::string debugFile = path("debug.log");
  const std::map<std::string, std::string> env = {{"BASH_COMP_DEBUG_FILE", debugFile}};
  struct Shell {
    cli::Shell shell;
    std::string name;
  };
  for (const Shell& sh :
       {Shell{cli::Shell::kBash, "bash"}, Shell{cli::Shell::kZsh, "zsh"}, Shell{cli::Shell::kFish, "fish"}}) {
    std::string script = writeScript(sh.shell);
    for (const Line& l : lines) {
      SCOPED_TRACE(sh.name + ": " + l.line);
      fs::remove(debugFile);
      fs::remove(path("capture"));
      fs::remove_all(path("capture.fpath"));
      std::vector<std::string> argv;
      if (sh.shell == cli::Shell::kBash) {
        argv = {shell("bash"), "--norc", "--noprofile", fixtureDir() + "/drive_bash.bash", script, "0", "9", l.line};
        argv.insert(argv.end(), l.bashWords.begin(), l.bashWords.end());
      } else if (sh.shell == cli::Shell::kZsh) {
        argv = {shell("zsh"), "-f", fixtureDir() + "/drive_zsh.zsh", script, "source", "px", l.line, path("capture")};
      } else {
        argv = {shell("fish"), "--no-config", "-c", "source $argv[1]; complete -C $argv[2]", script, l.line};
      }
      ProcessResult r = run(argv, env);
      ASSERT_EQ(r.status, 0) << r.out << r.err;
      ASSERT_TRUE(fs::exists(debugFile));
      const std::string logged = testsupport::readFile(debugFile);
      EXPECT_EQ(logged.find("hunt"), std::string::npos) << logged;
      EXPECT_NE(logged.find(l.line.find("admin") != std::string::npos ? "admin:********@127.0.0.1/" : "********"),
                std::string::npos)
          << logged;
      struct stat info {};
      ASSERT_EQ(stat(debugFile.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
  }
}

// Every script parses for awkward program names, with and without
// descriptions.
TEST_F(CompletionShellTest, ScriptsParse) {
  struct Checker {
    cli::Shell shell;
    std::vector<std::string> argv;  // the script path is appended
  };
  const std::vector<Checker> checkers = {
      {cli::Shell::kBash, {shell("bash"), "-n"}},
      {cli::Shell::kZsh, {shell("zsh"), "-n"}},
      {cli::Shell::kFish, {shell("fish"), "--no-execute"}},
  };
  for (const Checker& checker : checkers) {
    for (const std::string program : {"px", "my-px", "it's \"$px\""}) {
      for (bool descriptions : {true, false}) {
        SCOPED_TRACE(checker.argv[0] + " " + program + (descriptions ? "" : " (no descriptions)"));
        std::string file = path("parse-check");
        testsupport::writeFile(file, cli::completionScript(checker.shell, program, descriptions));
        std::vector<std::string> argv = checker.argv;
        argv.push_back(file);
        ProcessResult r = run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
      }
    }
  }
}

}  // namespace
