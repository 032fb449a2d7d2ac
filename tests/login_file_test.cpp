// The login file: where it is found (HOME, or getent without it), the shapes
// it may and may not have (broken, huge, binary, no regular file, unreadable),
// logins and logouts through a symbolic link, the owner and mode a login
// keeps, logins cut short by signals leaving no temporary copy, stale copies
// removed, logouts that cannot delete saying why, and how each command reports
// the session it finds.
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
#include "support/logged_in_sandbox.h"
#include "support/notice.h"
#include "support/password_sandbox.h"
#include "support/px_runner.h"
#include "support/raw_server.h"
#include "support/sandbox.h"
#include "support/table_shape.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kLoggedOut;
using testsupport::notice;
using testsupport::ProcessResult;
using testsupport::readFile;
using testsupport::runPx;
using testsupport::writeFile;

constexpr auto& kPassword = testsupport::kSandboxPassword;
const char kNoSession[] = "\nNo login session found!\nPlease, perform a login before requesting any action.\n\n";
const char kInvalidSession[] =
    "\nInvalid login session found!\nPlease, perform a new login before requesting any action.\n\n";

const std::string kNoSessionWarning =
    "\n\n" + notice(" WARNING: No login session found. Please, perform a login before requesting any action. ");

using testsupport::cStrings;
using testsupport::environmentFor;
using testsupport::namesIn;

// px-sandbox taking only kPassword; each test logs in itself.
using AgainstSandbox = testsupport::PasswordSandbox;

using testsupport::expectAligned;

class LoggedIn : public testsupport::LoggedInSandbox {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LoggedInSandbox::SetUp());
    session_ = readFile(loginFile());
  }

  std::string session_;  // the login file a login left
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

TEST_F(LoggedIn, LoginFileShapes) {
  const std::string file = loginFile();
  const std::string elsewhere = home_.path() + "/session.json";
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 7 % 256);
  // A session whose unused user name makes the file 100 MB: no login file is
  // that large.
  std::string huge = session_;
  huge.replace(huge.find("\"param1\": \"pxadmin\""), 19,
               "\"param1\": \"" + std::string(std::size_t{100} << 20, 'u') + "\"");

  const struct {
    const char* name;
    std::function<void()> make;
    std::string out;  // "" = the server list is printed
  } cases[] = {
      {"symbolic link to a valid file",
       [&] {
         writeFile(elsewhere, session_);
         std::filesystem::create_symlink("session.json", file);
       },
       ""},
      {"dangling symbolic link", [&] { std::filesystem::create_symlink("missing.json", file); }, kNoSession},
      {"empty file", [&] { writeFile(file, ""); }, kInvalidSession},
      {"binary file", [&] { writeFile(file, binary); }, kInvalidSession},
      {"a NUL and text after the session", [&] { writeFile(file, session_ + std::string(1, '\0') + "junk"); },
       kInvalidSession},
      {"100 MB", [&] { writeFile(file, huge); }, kInvalidSession},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    std::filesystem::remove(elsewhere);
    c.make();
    ProcessResult r = testsupport::runPxWith({.home = home_.path(), .args = {"listServers"}});
    if (c.out.empty()) {
      EXPECT_EQ(r.status, 0) << r.out.substr(0, 500);
      expectAligned(r.out);
    } else {
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.status, 1);
    }
  }
}

// A login through a symbolic link rewrites the file it points to and leaves
// the link in place.
TEST_F(LoggedIn, LoginThroughSymbolicLink) {
  const std::string file = loginFile();
  const std::string target = home_.path() + "/session.json";
  std::filesystem::rename(file, target);
  std::filesystem::create_symlink("session.json", file);
  ProcessResult r = runPx(home_.path(), {"login", "--url", sandbox_.url()});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  std::string written = readFile(target);
  EXPECT_NE(written, session_);  // a new token
  EXPECT_EQ(written.size(), session_.size());
  EXPECT_NE(runPx(home_.path(), {"status"}).out.find("* Successfully logged in to '"), std::string::npos);
}

// A login replaces the login file as its owner left it: a read-only file is
// not touched, a file in a folder that takes no new file is written in place,
// and a file the superuser replaces keeps its owner. Runs as root, which may
// run px as another user and give files away.
TEST_F(LoggedIn, LoginKeepsWhatTheFileOwnerSet) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run px as another user";
  constexpr unsigned kOther = 65534;  // nobody
  const ProcessResult probe = testsupport::runPxWith({.home = home_.path(), .args = {"--help"}, .user = kOther});
  if (probe.status != 0) GTEST_SKIP() << "px does not run as user " << kOther << " from here: " << probe.out;
  const std::string file = loginFile();
  const struct {
    const char* name;
    unsigned folderOwner;
    mode_t mode;
    std::optional<unsigned> user;  // px's user; root when unset
    bool written;                  // else a failure to open the file, exit status 1
  } cases[] = {
      {"read-only file", kOther, 0400, kOther, false},
      {"folder that takes no new file", 0, 0600, kOther, true},
      {"the superuser logs in with another user's home", kOther, 0600, std::nullopt, true},
  };
  ASSERT_EQ(chmod(home_.path().c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(file, session_);
    ASSERT_EQ(chown(home_.path().c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chown(file.c_str(), kOther, kOther), 0);
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    ProcessResult r =
        testsupport::runPxWith({.home = home_.path(), .args = {"login", "--url", sandbox_.url()}, .user = c.user});
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, kOther);
    EXPECT_EQ(after.st_gid, kOther);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    if (c.written) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_NE(readFile(file), session_);  // a new token
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(r.out.ends_with("open " + file + ": Permission denied\n")) << r.out;
      EXPECT_EQ(readFile(file), session_);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home_.path())) {
      names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::string>{".plexaro"});  // no temporary file left
  }
  ASSERT_EQ(chown(home_.path().c_str(), 0, 0), 0);
}

TEST(LoginFileUnreadable, IsAnInvalidSession) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop reading";
  testsupport::TempDir home;
  const std::string file = home.path() + "/.plexaro";
  writeFile(file, testsupport::loginFileFor("127.0.0.1:1", "/Halvorin", "t"));
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  ProcessResult r = runPx(home.path(), {"listServers"});
  EXPECT_EQ(r.out, kInvalidSession);
  EXPECT_EQ(r.status, 1);
}

// Without HOME the home directory comes from "getent"; when it cannot be
// found through PATH the command fails with its fixed text. With PATH unset
// or empty, a getent in the working directory is not run either.
TEST(NoHome, GetentMissing) {
  testsupport::TempDir home, emptyBin, workDir;
  const std::string ran = workDir.path() + "/ran";
  writeFile(workDir.path() + "/getent",
            "#!/bin/sh\ntouch '" + ran + "'\necho 'user:x:0:0::" + home.path() + ":/bin/sh'\n");
  ASSERT_EQ(chmod((workDir.path() + "/getent").c_str(), 0755), 0);
  const std::optional<std::string> paths[] = {emptyBin.path(), std::nullopt, ""};
  const struct {
    std::vector<std::string> args;
    std::string before;  // printed before the failure
  } cases[] = {{{"status"}, "\n"}, {{"listServers"}, "\n"}, {{"logout"}, "\n\n"}};
  for (const auto& path : paths) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.args[0] + ", PATH " + (path ? "\"" + *path + "\"" : "unset"));
      ProcessResult r = testsupport::runPxWith({.home = home.path(),
                                                .args = c.args,
                                                .env = {{"HOME", std::nullopt}, {"PATH", path}},
                                                .workingDirectory = workDir.path()});
      EXPECT_EQ(r.out, c.before + "exec: \"getent\": executable file not found in $PATH\n");
      EXPECT_EQ(r.status, 1);
      EXPECT_FALSE(std::filesystem::exists(ran));
      EXPECT_TRUE(std::filesystem::is_empty(home.path()));
    }
  }
}

// With HOME unset or empty, the sixth field of the password entry that
// "getent passwd <uid>" prints is the home directory. The getent here is a
// script that points into a temporary folder and notes its arguments.
TEST(NoHome, GetentGivesTheHome) {
  testsupport::Sandbox sandbox;
  ASSERT_TRUE(sandbox.running()) << sandbox.startLine();
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "HOME empty" : "HOME unset");
    testsupport::TempDir dir;
    const std::string bin = dir.path() + "/bin", home = dir.path() + "/home/user";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(home);
    writeFile(bin + "/getent", "#!/bin/sh\necho \"$@\" > '" + dir.path() + "/args'\necho 'user:x:" +
                                   std::to_string(getuid()) + ":0:A User:" + home + ":/bin/sh'\n");
    ASSERT_EQ(chmod((bin + "/getent").c_str(), 0755), 0);

    auto px = [&](std::vector<std::string> args) {
      return testsupport::runPxWith(
          {.args = args, .env = {{"HOME", empty ? std::optional<std::string>("") : std::nullopt}, {"PATH", bin}}});
    };
    ProcessResult r = px({"login", "--url", sandbox.url()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readFile(dir.path() + "/args"), "passwd " + std::to_string(getuid()) + "\n");
    EXPECT_NE(readFile(home + "/.plexaro").find("\"token\": "), std::string::npos);
    r = px({"status"});
    EXPECT_NE(r.out.find("* Successfully logged in to '"), std::string::npos) << r.out;
  }
}

TEST(LoginFileStates, EachCommandReportsTheStoredSession) {
  testsupport::TempDir home;
  const std::string file = home.path() + "/.plexaro";
  const std::string invalid =
      "\nInvalid login session found!\nPlease, perform a new login before requesting any action.\n\n";
  const struct {
    std::string content;  // "" = no file
    bool directory;
    std::string out;
  } cases[] = {
      {"", false, kNoSession},
      {"{}", false,
       "\nUnable to connect to server '<nil>'.\nNo URL found in login session.\n"
       "Please, perform a new login before requesting any action.\n\n\n"},
      {"null", false,
       "\nUnable to connect to server '<nil>'.\nNo URL found in login session.\n"
       "Please, perform a new login before requesting any action.\n\n\n"},
      {testsupport::loginFileFor("127.0.0.1:1", "/Halvorin", ""), false,
       "\nUnable to connect to server 'http://127.0.0.1:1/Halvorin'.\nNo authentication token "
       "found in login session.\nPlease, perform a new login before requesting any action.\n\n\n"},
      {"[]", false, invalid},
      {"{\"token\":1}", false, invalid},
      {" ", false, invalid},
      {"", true, invalid},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(file);
    if (c.directory)
      std::filesystem::create_directory(file);
    else if (!c.content.empty())
      writeFile(file, c.content);
    auto r = runPx(home.path(), {"listProjects"});
    EXPECT_EQ(r.out, c.out) << c.content;
    EXPECT_EQ(r.status, 1) << c.content;
  }
}

}  // namespace
