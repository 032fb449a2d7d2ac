// Passwords and tokens never show: a whole session against px-sandbox with a
// known password, every command with and without --debug, and the failing
// logins (nothing px prints, on either stream, may hold the password or a
// token the login file held; after every login the file is readable by its
// owner only); the password from the environment or a terminal prompt
// (stopped and continued too) or inside --url; a token that cannot be stored;
// no core file; the sandbox's request log private and without passwords.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "support/fake_server.h"
#include "support/notice.h"
#include "support/password_sandbox.h"
#include "support/px_runner.h"
#include "support/raw_server.h"
#include "support/sandbox.h"

namespace {

using testsupport::ProcessResult;
namespace fs = std::filesystem;
using testsupport::kLoggedOut;
using testsupport::notice;
using testsupport::readFile;
using testsupport::runPx;
using testsupport::writeFile;

constexpr auto& kPassword = testsupport::kSandboxPassword;

mode_t fileMode(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

std::string tokenIn(const std::string& file) {
  const std::string key = "\"token\": \"";
  std::size_t at = file.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  return file.substr(at, file.find('"', at) - at);
}

class Secrets : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox_.running()) << sandbox_.startLine(); }

  std::string loginFile() const { return home_.path() + "/.plexaro"; }

  // Runs px, keeps both streams for the final search and checks the status.
  ProcessResult run(std::vector<std::string> args, bool debug, int status) {
    if (debug) args.push_back("--debug");
    ProcessResult r = testsupport::runPx(home_.path(), args);
    std::string label = "px";
    for (const auto& a : args) label += " " + a;
    EXPECT_EQ(r.status, status) << label << "\n" << r.out << r.err;
    outputs_.push_back({label, r.out + r.err});
    return r;
  }

  // A login that must succeed: over an older file of mode 0644 when there
  // is one; afterwards the file has mode 0600, holds no password, and its
  // token joins the secrets.
  void logIn(const std::string& url, bool debug) {
    if (std::filesystem::exists(loginFile())) {
      ASSERT_EQ(chmod(loginFile().c_str(), 0644), 0);
    }
    run({"login", "--url", url, "--password", kPassword}, debug, 0);
    EXPECT_EQ(fileMode(loginFile()), 0600u) << url;
    std::string file = testsupport::readFile(loginFile());
    EXPECT_EQ(file.find(kPassword), std::string::npos);
    std::string token = tokenIn(file);
    ASSERT_EQ(token.size(), 32u) << file;
    tokens_.push_back(token);
  }

  testsupport::Sandbox sandbox_{{}, {{"PX_SANDBOX_PASSWORD", kPassword}}};
  testsupport::TempDir home_;
  std::vector<std::string> tokens_;
  std::vector<std::pair<std::string, std::string>> outputs_;  // command, what it printed
};

TEST_F(Secrets, NoOutputHoldsTheTokenOrThePassword) {
  const std::string url = sandbox_.url();
  const std::string hostPort = "127.0.0.1:" + std::to_string(sandbox_.port());
  const std::string urlWithPassword = "http://pxadmin:" + std::string(kPassword) + "@" + hostPort + "/Halvorin";

  // The very first login finds an older file of mode 0644.
  testsupport::writeFile(loginFile(), "{}");
  for (const bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "with --debug" : "without --debug");
    logIn(url, debug);
    const struct {
      std::vector<std::string> args;
      int status;
    } commands[] = {
        {{"status"}, 0},
        {{"listServers"}, 0},
        {{"listProjects"}, 0},
        {{"listJobPlans"}, 0},
        {{"listInstallations", "web01"}, 0},
        {{"listTargets", "shop"}, 0},
        {{"deploy", "shop", "rel-7", "web01.app.prod", "@@PORT@@=8080"}, 0},
        {{"deploy", "shop", "web01.nowhere.prod"}, 1},  // unknown target: nothing deployed
        {{"startJobPlan", "7"}, 0},
    };
    for (const auto& c : commands) run(c.args, debug, c.status);

    // A password in the URL's user information is never shown or stored.
    logIn(urlWithPassword, debug);
    run({"status"}, debug, 0);

    const std::string before = testsupport::readFile(loginFile());
    run({"login", "--url", url, "--password", std::string(kPassword) + "-wrong"}, debug, 1);
    run({"login", "--url", "http://127.0.0.1:1/Halvorin", "--password", kPassword}, debug, 1);
    run({"login", "--url", "http://pxadmin:" + std::string(kPassword) + "@127.0.0.1:x/Halvorin", "--password",
         kPassword},
        debug, 1);
    run({"login", "--url", urlWithPassword, "--password", std::string(kPassword) + "-wrong"}, debug, 1);
    EXPECT_EQ(testsupport::readFile(loginFile()), before);

    run({"logout"}, debug, 0);
    run({"status"}, debug, 0);
  }

  ASSERT_EQ(tokens_.size(), 4u);
  for (const auto& [command, printed] : outputs_) {
    EXPECT_EQ(printed.find(kPassword), std::string::npos) << command << "\n" << printed;
    for (const auto& token : tokens_) {
      EXPECT_EQ(printed.find(token), std::string::npos) << command << "\n" << printed;
    }
  }
}

// Runs `argv` in `dir` with core files allowed, ends it with SIGQUIT once
// `ready` says so, and gives whether the kernel wrote a core dump.
bool dumpsCore(const std::vector<std::string>& argv, const std::string& dir, const std::string& home,
               const std::function<bool()>& ready) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_CORE, &unlimited);
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("HOME", home.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  if (pid < 0) return false;
  const bool waited = ready();
  kill(pid, SIGQUIT);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(waited);
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  return WIFSIGNALED(status) && WCOREDUMP(status);
}

// px holds the token (and during a login the password) in its memory: a
// signal that would dump core ends it without a core file.
TEST(CoreDump, NoCoreFileHoldsTheSession) {
  testsupport::TempDir dir;
  const auto pause = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
  };
  if (!dumpsCore({"/bin/sleep", "30"}, dir.path(), dir.path(), pause)) {
    GTEST_SKIP() << "this system writes no core file for a process ended by SIGQUIT";
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());

  // A server that reads the request and never answers: px waits there, the
  // token loaded.
  std::atomic<bool> asked{false};
  testsupport::RawServer silent([&asked](int, const std::string&) {
    asked = true;
    return testsupport::AfterScript::kHold;
  });
  ASSERT_TRUE(silent.start());
  testsupport::TempDir home;
  testsupport::writeFile(home.path() + "/.plexaro",
                         testsupport::loginFileFor("127.0.0.1:" + std::to_string(silent.port()), "/Halvorin",
                                                   "tok-in-memory-5d1"));
  const auto waiting = [&asked] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!asked && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return asked.load();
  };
  EXPECT_FALSE(dumpsCore({testsupport::pxBinary(), "status"}, dir.path(), home.path(), waiting));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

const char kNoSession[] = "\nNo login session found!\nPlease, perform a login before requesting any action.\n\n";
const char kInvalidSession[] =
    "\nInvalid login session found!\nPlease, perform a new login before requesting any action.\n\n";

const std::string kNoSessionWarning =
    "\n\n" + notice(" WARNING: No login session found. Please, perform a login before requesting any action. ");

std::string loggedIn(const std::string& url) {
  return "\nTrying to log in to '" + url + "'...\n\n" + notice(" Successfully logged in to '" + url + "' ");
}

using testsupport::cStrings;
using testsupport::environmentFor;
using testsupport::namesIn;

// px-sandbox taking only kPassword; each test logs in itself.
using AgainstSandbox = testsupport::PasswordSandbox;

// ---- where the password comes from ----

// Without --password: PX_PASSWORD, else nothing (standard input is no
// terminal here). --password, even empty, always wins.
TEST_F(AgainstSandbox, PasswordFromTheEnvironment) {
  const std::string url = sandbox_.url();
  const std::string refused = "\nTrying to log in to '" + url + "'...\n\nUnable to connect to server '" + url +
                              "'.\nServer returned response code 401: Unauthorized\nPlease check the credentials.\n\n";
  const struct {
    std::vector<std::string> flags;
    std::map<std::string, std::string> env;
    bool accepted;
  } cases[] = {
      {{}, {{"PX_PASSWORD", kPassword}}, true},
      {{}, {}, false},
      {{"--password", ""}, {{"PX_PASSWORD", kPassword}}, false},
      {{"--password="}, {{"PX_PASSWORD", kPassword}}, false},
      {{"--password", kPassword}, {{"PX_PASSWORD", "wrong"}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.flags) + testing::PrintToString(c.env));
    fs::remove(loginFile());
    std::vector<std::string> args = {"login", "--url", url};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    ProcessResult r = runPx(home_.path(), args, c.env);
    EXPECT_EQ(r.out, c.accepted ? loggedIn(url) : refused);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, c.accepted ? 0 : 1);
    EXPECT_EQ(fs::exists(loginFile()), c.accepted);
  }
}

// What px writes on a terminal (the pseudo-terminal's other side) while it
// runs, until it ends or `deadline` passes; `answer` is typed once
// `prompt` has shown.
std::string talk(int terminal, const std::string& prompt, const std::string& answer, double seconds) {
  std::string seen;
  bool answered = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd = {terminal, POLLIN, 0};
    if (poll(&fd, 1, 50) <= 0) continue;
    char buf[256];
    ssize_t n = read(terminal, buf, sizeof buf);
    if (n <= 0) break;  // the child closed its side
    seen.append(buf, static_cast<std::size_t>(n));
    if (!answered && seen.find(prompt) != std::string::npos) {
      EXPECT_EQ(write(terminal, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
      answered = true;
    }
  }
  return seen;
}

// With standard input a terminal and no other password, px asks for it on
// that terminal without echo; standard output stays as ever.
TEST_F(AgainstSandbox, PasswordPromptOnTheTerminal) {
  const std::string url = sandbox_.url();
  for (const std::string& typed : {std::string(kPassword), std::string("wrong")}) {
    SCOPED_TRACE(typed);
    fs::remove(loginFile());
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    std::vector<std::string> args = {testsupport::pxBinary(), "login", "--url", url};
    std::vector<std::string> env = environmentFor(home_.path());
    auto cArgs = cStrings(args);
    auto cEnv = cStrings(env);
    int terminal = -1;
    pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(out[1], 1);
      execve(cArgs[0], cArgs.data(), cEnv.data());
      _exit(127);
    }
    close(out[1]);
    const std::string onTerminal = talk(terminal, "Password: ", typed + "\n", 20);
    int raw = 0;
    const bool ended = waitpid(pid, &raw, WNOHANG) == pid;
    if (!ended) kill(pid, SIGKILL);  // still waiting after the time given: a failure
    std::string printed;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) printed.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    close(terminal);
    if (!ended) waitpid(pid, &raw, 0);

    EXPECT_EQ(onTerminal, "Password: \r\n");  // nothing typed is echoed
    if (typed == kPassword) {
      EXPECT_EQ(printed, loggedIn(url));
      EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    } else {
      EXPECT_NE(printed.find("Server returned response code 401: Unauthorized\n"), std::string::npos) << printed;
      EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
    }
  }
}

// An interactive shell on a pseudo-terminal, typed at like a user would;
// everything the terminal shows is kept.
class ShellOnTerminal {
 public:
  ShellOnTerminal(std::vector<std::string> argv, std::vector<std::string> env) {
    auto cArgs = cStrings(argv);
    auto cEnv = cStrings(env);
    pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      execve(cArgs[0], cArgs.data(), cEnv.data());
      _exit(127);
    }
  }
  ~ShellOnTerminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) close(terminal_);
  }
  ShellOnTerminal(const ShellOnTerminal&) = delete;
  ShellOnTerminal& operator=(const ShellOnTerminal&) = delete;

  bool started() const { return pid_ > 0; }
  void type(std::string_view keys) {
    EXPECT_EQ(write(terminal_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Reads what the terminal shows until `text` appears after the previous
  // match; false when it has not after `seconds`.
  bool waitFor(const std::string& text, double seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const std::size_t at = shown_.find(text, matched_);
      if (at != std::string::npos) {
        matched_ = at + text.size();
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pollfd fd = {terminal_, POLLIN, 0};
      if (poll(&fd, 1, 50) <= 0) continue;
      char buf[4096];
      const ssize_t n = read(terminal_, buf, sizeof buf);
      if (n <= 0) return false;
      shown_.append(buf, static_cast<std::size_t>(n));
    }
  }
  const std::string& shown() const { return shown_; }
  std::size_t matched() const { return matched_; }

 private:
  int terminal_ = -1;
  pid_t pid_ = -1;
  std::string shown_;
  std::size_t matched_ = 0;
};

// Ctrl-Z at the password prompt, then fg, in bash and in zsh: echo is back
// on while px is stopped and off again once it continues, the prompt shows
// again and says that the password is typed again from the start, and the
// server receives the whole password typed then. No password character is
// ever echoed.
TEST_F(AgainstSandbox, PasswordPromptStoppedAndContinued) {
  const std::string shellPrompt = "READY> ";
  const struct {
    std::vector<std::string> argv;
  } shells[] = {{{"/bin/bash", "--norc", "--noprofile", "-i"}}, {{"/usr/bin/zsh", "-f", "-i"}}};
  for (const auto& shell : shells) {
    for (const bool background : {false, true}) {
      SCOPED_TRACE(shell.argv[0] + (background ? " bg, then fg" : " fg"));
      if (!fs::exists(shell.argv[0])) {
        ADD_FAILURE() << shell.argv[0] << " is not installed";
        continue;
      }
      fs::remove(loginFile());
      std::vector<std::string> env = environmentFor(home_.path());
      env.push_back("PS1=" + shellPrompt);
      env.push_back("TERM=dumb");
      ShellOnTerminal terminal(shell.argv, env);
      ASSERT_TRUE(terminal.started());
      ASSERT_TRUE(terminal.waitFor(shellPrompt)) << terminal.shown();
      terminal.type(testsupport::pxBinary() + " login --url " + sandbox_.url() + "\n");
      ASSERT_TRUE(terminal.waitFor("Password: ")) << terminal.shown();
      terminal.type(std::string(kPassword).substr(0, 6));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      terminal.type("\x1a");  // Ctrl-Z
      EXPECT_TRUE(terminal.waitFor(shellPrompt)) << terminal.shown();
      if (background) {
        // Continued in the background, px leaves the terminal to the shell
        // and stops again until it is brought to the foreground.
        terminal.type("bg\n");
        EXPECT_TRUE(terminal.waitFor(shellPrompt)) << terminal.shown();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        terminal.type("fg\n");
      } else {
        terminal.type("fg\n");
      }
      EXPECT_TRUE(terminal.waitFor("fg")) << terminal.shown();
      const std::size_t continued = terminal.matched();
      EXPECT_TRUE(terminal.waitFor("Typing was interrupted: type the whole password again.\r\nPassword: "))
          << terminal.shown();
      terminal.type(std::string(kPassword) + "\n");
      EXPECT_TRUE(terminal.waitFor("* Successfully logged in to '" + sandbox_.url() + "' *")) << terminal.shown();
      EXPECT_TRUE(terminal.waitFor(shellPrompt)) << terminal.shown();
      terminal.type("exit\n");

      // Neither half of the password shows, before the stop or after it.
      const std::string shown = terminal.shown();
      for (const std::string piece : {"Pw-", "q7Z", "x93", "-Lm"}) {
        EXPECT_EQ(shown.find(piece), std::string::npos) << piece << " in " << shown.substr(continued);
      }
      // The sandbox accepted the token request (it takes no other password)
      // and px stored the session.
      int tokenRequests = 0;
      for (const nlohmann::json& request : sandbox_.requests()) {
        if (request["method"] != "POST") continue;
        ++tokenRequests;
        EXPECT_EQ(request["status"], 200) << request.dump();
      }
      EXPECT_GE(tokenRequests, 1);
      EXPECT_TRUE(fs::exists(loginFile()));
    }
  }
}

// ---- passwords inside --url ----

// Whatever the password in the URL holds, no part of it shows: not in a
// parse error (whose reason may quote a piece of the text), not in a URL
// the parser read otherwise than meant.
TEST(PasswordInUrl, NeverShows) {
  testsupport::TempDir home;
  const struct {
    std::string url;
    std::vector<std::string> pieces;  // parts of the password
    std::string out;                  // "" = only checked for the pieces
  } cases[] = {
      {"http://ann:Qa7#Zk3@127.0.0.1:1/Halvorin",
       {"Qa7", "Zk3"},
       "\nparse \"http://ann:********@127.0.0.1:1/Halvorin\": invalid userinfo\n"},
      {"http://ann:Qa7?Zk3@127.0.0.1:1/Halvorin", {"Qa7", "Zk3"}, ""},
      {"http://ann:Qa7/Zk3@127.0.0.1:1/Halvorin", {"Qa7", "Zk3"}, ""},
      {"http://ann:Qa7%Zk@127.0.0.1:1/Halvorin",
       {"Qa7", "Zk"},
       "\nparse \"http://ann:********@127.0.0.1:1/Halvorin\": invalid userinfo\n"},
      {"http://ann:Qa7@Zk3@127.0.0.1:x/Halvorin",
       {"Qa7", "Zk3"},
       "\nparse \"http://ann:********@127.0.0.1:x/Halvorin\": invalid port \":x\" after host\n"},
      {"http://ann:Qa7#Zk3@127.0.0.1:x/Halvorin",
       {"Qa7", "Zk3"},
       "\nparse \"http://ann:********@127.0.0.1:x/Halvorin\": invalid port \":x\" after host\n"},
      // Parsed, but as a port and a path: refused, not sent there.
      {"http://localhost:4/Zk3@127.0.0.1:1/Halvorin",
       {"Zk3"},
       "\nparse \"http://localhost:********@127.0.0.1:1/Halvorin\": ambiguous user information "
       "(percent-encode \"/\", \"?\" and \"#\" in the password, and any \"@\" after the host)\n"},
      {"http://localhost:4#Zk3@127.0.0.1:1/Halvorin", {"Zk3"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    for (const bool debug : {false, true}) {
      std::vector<std::string> args = {"login", "--url", c.url};
      if (debug) args.push_back("--debug");
      ProcessResult r = runPx(home.path(), args);
      for (const auto& piece : c.pieces) EXPECT_EQ((r.out + r.err).find(piece), std::string::npos) << r.out << r.err;
      if (!c.out.empty()) {
        EXPECT_EQ(r.out, c.out);
      }
      EXPECT_EQ(r.status, 1);
      EXPECT_FALSE(fs::exists(home.path() + "/.plexaro"));
    }
  }
}

// ---- tokens that cannot be stored ----

// A token that is not UTF-8 would be stored altered: login refuses it and
// keeps the session it had.
TEST(TokenNotUtf8, IsRefused) {
  testsupport::FakeServer server;
  server.server().Post("/Halvorin/ws/user/create/token", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("tok\xff\xfe", "text/plain");
  });
  server.server().Get("/Halvorin/ws/group/list", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<groups/>", "text/xml");
  });
  ASSERT_TRUE(server.start());
  testsupport::TempDir home;
  const std::string url = server.url("/Halvorin");
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier session" : "first login");
    if (earlier) writeFile(home.path() + "/.plexaro", "earlier session");
    ProcessResult r = runPx(home.path(), {"login", "--url", url});
    EXPECT_EQ(r.out, "\nTrying to log in to '" + url +
                         "'...\n\nThe server's authentication token is not valid UTF-8 and cannot be stored.\n"
                         "No login session was saved.\n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(namesIn(home.path()), earlier ? std::vector<std::string>{".plexaro"} : std::vector<std::string>{});
    if (earlier) {
      EXPECT_EQ(readFile(home.path() + "/.plexaro"), "earlier session");
    }
  }
}

// ---- the sandbox's request log ----

// The log is readable by its owner only and shows no password; the token
// stays, for the tests that follow a session through it.
TEST_F(AgainstSandbox, RequestLogIsPrivateAndHidesThePassword) {
  ASSERT_EQ(login().status, 0);
  ASSERT_EQ(runPx(home_.path(), {"login", "--url", sandbox_.url(), "--password", "wrong-Pw-8"}).status, 1);
  struct stat info {};
  ASSERT_EQ(stat(sandbox_.requestLogPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const std::string log = readFile(sandbox_.requestLogPath());
  EXPECT_EQ(log.find(kPassword), std::string::npos) << log;
  EXPECT_EQ(log.find("wrong-Pw-8"), std::string::npos) << log;
  std::vector<nlohmann::json> tokenRequests;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    auto entry = nlohmann::json::parse(line);
    if (entry["method"] == "POST") tokenRequests.push_back(nlohmann::json::parse(entry["body"].get<std::string>()));
  }
  ASSERT_EQ(tokenRequests.size(), 2u);
  for (const auto& record : tokenRequests) {
    EXPECT_EQ(record["param1"], "pxadmin");
    EXPECT_EQ(record["param2"], "********");
  }
  const std::string file = readFile(loginFile());
  const std::string token = file.substr(file.find("\"token\": \"") + 10, 32);
  EXPECT_NE(log.find("\"Authorization\":\"" + token + "\""), std::string::npos);
}

}  // namespace
