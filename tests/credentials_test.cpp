// Where px keeps and shows credentials, against px-sandbox and small
// servers inside the test: no interrupt leaves a copy of the login file, a
// logout ends the session it finds (through a symbolic link too) or says why
// it cannot, a login file that is no regular file is refused at once, a
// password never shows, wherever it comes from, a token that cannot be
// stored is refused, and the sandbox's request log keeps passwords hidden.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "support/fake_server.h"
#include "support/px_run.h"
#include "support/px_runner.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessResult;
using testsupport::readFile;
using testsupport::runPx;
using testsupport::writeFile;

constexpr char kPassword[] = "Pw-q7Zr!x93-Lm";
const char kNoSession[] = "\nNo login session found!\nPlease, perform a login before requesting any action.\n\n";
const char kInvalidSession[] =
    "\nInvalid login session found!\nPlease, perform a new login before requesting any action.\n\n";

std::string notice(const std::string& text) {
  std::string border(text.size() + 2, '*');
  return border + "\n*" + text + "*\n" + border + "\n\n";
}
const std::string kLoggedOut = "\n\n" + notice(" Successfully logged out from Plexaro. ");
const std::string kNoSessionWarning =
    "\n\n" + notice(" WARNING: No login session found. Please, perform a login before requesting any action. ");

std::string loggedIn(const std::string& url) {
  return "\nTrying to log in to '" + url + "'...\n\n" + notice(" Successfully logged in to '" + url + "' ");
}

// The names in `dir`, sorted.
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<char*> cStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

std::vector<std::string> environmentFor(const std::string& home) {
  std::vector<std::string> env;
  for (const auto& [name, value] : testsupport::baseEnvironment(home)) env.push_back(name + "=" + value);
  return env;
}

class AgainstSandbox : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox_.running()) << sandbox_.startLine(); }
  std::string loginFile() const { return home_.path() + "/.plexaro"; }
  ProcessResult login(const std::map<std::string, std::string>& env = {}) {
    return runPx(home_.path(), {"login", "--url", sandbox_.url(), "--password", kPassword}, env);
  }

  testsupport::Sandbox sandbox_{{}, {{"PX_SANDBOX_PASSWORD", kPassword}}};
  testsupport::TempDir home_;
};

// ---- interrupted logins ----

// Logins cut short by SIGINT, SIGTERM or SIGHUP at random moments: none may
// leave a temporary copy of the login file (it would hold a live token).
TEST_F(AgainstSandbox, InterruptedLoginsLeaveNoTemporaryCopy) {
  std::vector<std::string> args = {testsupport::pxBinary(), "login", "--url", sandbox_.url(), "--password", kPassword};
  std::vector<std::string> env = environmentFor(home_.path());
  auto cArgs = cStrings(args);
  auto cEnv = cStrings(env);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&quiet, fd, "/dev/null", O_RDWR, 0);
  auto start = [&] {
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, cArgs[0], &quiet, nullptr, cArgs.data(), cEnv.data()), 0);
    return pid;
  };

  // How long a whole login takes here: the interrupts fall anywhere in it.
  const auto began = std::chrono::steady_clock::now();
  int raw = 0;
  waitpid(start(), &raw, 0);
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  const auto whole = std::chrono::steady_clock::now() - began;

  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> delay(
      0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 6 / 5);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  int interrupted = 0;
  for (int i = 0; i < 300; ++i) {
    pid_t pid = start();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(pid, signals[i % 3]);
    waitpid(pid, &raw, 0);
    if (WIFSIGNALED(raw)) ++interrupted;
  }
  posix_spawn_file_actions_destroy(&quiet);
  EXPECT_GT(interrupted, 0);

  std::vector<std::string> names = namesIn(home_.path());
  EXPECT_TRUE(names.empty() || names == std::vector<std::string>{".plexaro"}) << testing::PrintToString(names);
  EXPECT_EQ(runPx(home_.path(), {"logout"}).out, names.empty() ? kNoSessionWarning : kLoggedOut);
  EXPECT_TRUE(fs::is_empty(home_.path()));
}

// Copies left by a run that ended early go with the next login or logout:
// only files of px's own naming that belong to the user and that no running
// px holds.
TEST_F(AgainstSandbox, StaleTemporaryCopiesAreRemoved) {
  const std::string stale = ".plexaro.tmp-Ab3xQ9";
  const std::vector<std::string> kept = {
      ".plexaro.tmp-Ab3",      // not px's naming
      ".plexaro.tmp-Ab3xQ9Z",  // nor this
      ".plexaro.tmp-Held01",   // held by a px still writing it
      ".plexaro.tmp-Link01",   // a symbolic link
      ".plexaro.tmp-Dir001",   // a folder
      "other.tmp-Ab3xQ9",      // another file's copy
  };
  for (const char* command : {"logout", "login"}) {
    SCOPED_TRACE(command);
    fs::remove_all(home_.path());
    fs::create_directory(home_.path());
    for (const auto& name : {stale, kept[0], kept[1], kept[2], kept[5]}) {
      writeFile(home_.path() + "/" + name, "{\"token\": \"live\"}");
    }
    fs::create_symlink(stale, home_.path() + "/" + kept[3]);
    fs::create_directory(home_.path() + "/" + kept[4]);
    int held = open((home_.path() + "/" + kept[2]).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ProcessResult r = std::string(command) == "login" ? login() : runPx(home_.path(), {"logout"});
    close(held);
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> want = kept;
    if (std::string(command) == "login") want.push_back(".plexaro");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(namesIn(home_.path()), want);
  }
}

// ---- logout ----

// Through a symbolic link, logout removes the file the link leads to (the
// session) and keeps the link: it then reads as no session, and the next
// login writes through it again.
TEST_F(AgainstSandbox, LogoutThroughSymbolicLinkRemovesTheSession) {
  const std::string target = home_.path() + "/store/session.json";
  fs::create_directory(home_.path() + "/store");
  fs::create_symlink("store/session.json", loginFile());
  ASSERT_EQ(login().status, 0);
  ASSERT_TRUE(fs::is_regular_file(target));

  ProcessResult r = runPx(home_.path(), {"logout"});
  EXPECT_EQ(r.out, kLoggedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::is_symlink(loginFile()));
  EXPECT_EQ(runPx(home_.path(), {"status"}).out, kNoSession);
  EXPECT_EQ(runPx(home_.path(), {"logout"}).out, kNoSessionWarning);

  ASSERT_EQ(login().status, 0);
  EXPECT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(namesIn(home_.path() + "/store"), std::vector<std::string>{"session.json"});
}

// A session that is there but cannot be deleted: the reason and exit status
// 1, the session untouched.
TEST_F(AgainstSandbox, LogoutThatCannotDeleteSaysWhy) {
  // A folder at the login file's place that holds something.
  fs::create_directories(loginFile() + "/inside");
  ProcessResult r = runPx(home_.path(), {"logout"});
  EXPECT_EQ(r.out, "\n\nremove " + loginFile() + ": Directory not empty\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(fs::exists(loginFile() + "/inside"));
  fs::remove_all(loginFile());

  // A login file in a home where the user may not delete: as root, px runs
  // as another user in a home that belongs to root.
  ASSERT_EQ(login().status, 0);
  const std::string session = readFile(loginFile());
  std::optional<unsigned> user;
  if (geteuid() == 0) {
    user = 65534;  // nobody
    ASSERT_EQ(chown(loginFile().c_str(), *user, *user), 0);
    ASSERT_EQ(chmod(home_.path().c_str(), 0755), 0);
  } else {
    ASSERT_EQ(chmod(home_.path().c_str(), 0555), 0);
  }
  r = testsupport::runPxWith({.home = home_.path(), .args = {"logout"}, .user = user});
  ASSERT_EQ(chmod(home_.path().c_str(), 0700), 0);
  EXPECT_EQ(r.out, "\n\nremove " + loginFile() + ": Permission denied\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(readFile(loginFile()), session);
}

// ---- login files that are not regular files ----

// A FIFO, a device, or a file larger than 1 MiB is an invalid session, at
// once (px runs with a time limit and a memory limit here).
TEST_F(AgainstSandbox, LoginFileThatIsNoRegularFileIsInvalid) {
  ASSERT_EQ(login().status, 0);
  const std::string session = readFile(loginFile());
  const std::string padded = session.substr(0, session.size() - 1);  // without the closing brace
  const auto paddedTo = [&](std::size_t size) { return padded + std::string(size - session.size(), ' ') + "}"; };
  const struct {
    const char* name;
    std::function<void()> make;
    bool valid;
  } cases[] = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(loginFile().c_str(), 0600), 0); }, false},
      {"symbolic link to /dev/zero", [&] { fs::create_symlink("/dev/zero", loginFile()); }, false},
      {"1 MiB", [&] { writeFile(loginFile(), paddedTo(1 << 20)); }, true},
      {"1 MiB and a byte", [&] { writeFile(loginFile(), paddedTo((1 << 20) + 1)); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(loginFile());
    c.make();
    testsupport::ProcessOptions options;
    options.env = testsupport::baseEnvironment(home_.path());
    options.timeoutSeconds = 10;
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer reserves terabytes of address space at start, so the
    // bound is its own limit on resident memory instead.
    std::string& asan = options.env["ASAN_OPTIONS"];
    asan += std::string(asan.empty() ? "" : ":") + "hard_rss_limit_mb=2000";
    const char* limit = ":";
#else
    const char* limit = "ulimit -v 4000000";
#endif
    ProcessResult r = testsupport::runProcess(
        {"/bin/sh", "-c", std::string(limit) + " && exec \"$1\" status", "sh", testsupport::pxBinary()}, options);
    EXPECT_EQ(r.out, c.valid ? "\n" + notice(" Successfully logged in to '" + sandbox_.url() + "' ")
                             : std::string(kInvalidSession));
    EXPECT_EQ(r.status, 0);
  }
}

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
      std::istringstream log(readFile(sandbox_.requestLogPath()));
      int tokenRequests = 0;
      for (std::string line; std::getline(log, line);) {
        if (line.empty()) continue;
        const auto request = nlohmann::json::parse(line);
        if (request["method"] != "POST") continue;
        ++tokenRequests;
        EXPECT_EQ(request["status"], 200) << line;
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
