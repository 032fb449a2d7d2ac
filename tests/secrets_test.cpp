// A whole session against px-sandbox with a known password, every command
// with and without --debug, and the failing logins: nothing px prints, on
// either stream, may hold the password or a token the login file held, and
// after every login the file is readable by its owner only.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/px_runner.h"
#include "support/sandbox.h"

namespace {

using testsupport::ProcessResult;

constexpr char kPassword[] = "Pw-q7Zr!x93-Lm";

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

  // A server that takes the connection and never answers: px waits there,
  // the token loaded.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  testsupport::TempDir home;
  testsupport::writeFile(home.path() + "/.plexaro",
                         testsupport::loginFileFor("127.0.0.1:" + std::to_string(ntohs(address.sin_port)), "/Halvorin",
                                                   "tok-in-memory-5d1"));
  const auto connected = [listener] {
    pollfd fd{listener, POLLIN, 0};
    return poll(&fd, 1, 30000) == 1;
  };
  EXPECT_FALSE(dumpsCore({testsupport::pxBinary(), "status"}, dir.path(), home.path(), connected));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  close(listener);
}

}  // namespace
