// Time limits against a name server that never answers, or answers too late.
// The test process moves into a network and mount namespace of its own: only
// a loopback device, and a resolver configuration that points at a name
// server inside the test. That needs root (CI runs as root); without it the
// tests are skipped.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <regex>
#include <thread>
#include <vector>

#include "support/px_runner.h"

namespace {

using testsupport::ProcessResult;
using Clock = std::chrono::steady_clock;

// The resolver's own limits are longer than every limit of px: without
// one of its own px would wait 2 x 30 s for a server that never answers.
constexpr char kResolvConf[] = "nameserver 127.0.0.1\noptions timeout:30 attempts:2\n";
constexpr char kNsswitch[] = "passwd: files\ngroup: files\nhosts: files dns\n";
constexpr char kHost[] = "px-build.example";
// After every limit of px, before the resolver's own.
constexpr auto kLateAnswer = std::chrono::seconds(45);

// Why the private network could not be set up, or "" when it was.
std::string enterPrivateNetwork(const std::string& dir) {
  if (geteuid() != 0) return "needs root for a network and mount namespace of its own";
  if (!std::filesystem::exists("/etc/resolv.conf") || !std::filesystem::exists("/etc/nsswitch.conf")) {
    return "no /etc/resolv.conf or /etc/nsswitch.conf to stand in for";
  }
  if (unshare(CLONE_NEWNS | CLONE_NEWNET) != 0) return std::string("unshare: ") + std::strerror(errno);
  // Nothing mounted from here on may reach the rest of the system.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("private mounts: ") + std::strerror(errno);
  }
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq request{};
  std::strcpy(request.ifr_name, "lo");
  const bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags |= IFF_UP, true) &&
                  ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  // A second address: the C library asks for names only while the machine
  // has an address other than 127.0.0.1.
  ifreq alias{};
  std::strcpy(alias.ifr_name, "lo:1");
  auto* address = reinterpret_cast<sockaddr_in*>(&alias.ifr_addr);
  address->sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.2", &address->sin_addr);
  const bool aliased = ioctl(fd, SIOCSIFADDR, &alias) == 0;
  close(fd);
  if (!up || !aliased) return std::string("loopback set-up: ") + std::strerror(errno);
  for (const auto& [file, content] : {std::pair{"resolv.conf", kResolvConf}, {"nsswitch.conf", kNsswitch}}) {
    const std::string own = dir + "/" + file;
    testsupport::writeFile(own, content);
    if (mount(own.c_str(), (std::string("/etc/") + file).c_str(), nullptr, MS_BIND, nullptr) != 0) {
      return std::string("bind mount of ") + file + ": " + std::strerror(errno);
    }
  }
  return "";
}

enum class Answers {
  kNever,       // reads the questions, answers none
  kLate,        // gives the address of kHost after kLateAnswer
  kNoSuchName,  // says at once that the name does not exist
};

// A name server on 127.0.0.1:53.
class NameServer {
 public:
  explicit NameServer(Answers answers) : answers_(answers) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    thread_ = std::thread([this] { serve(); });
  }
  ~NameServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  bool listening() const { return fd_ >= 0; }
  int questions() const { return questions_; }

 private:
  struct Pending {
    Clock::time_point due;
    std::vector<unsigned char> reply;
    sockaddr_in to;
  };

  // The reply to `query`: the question repeated, and for a question for an
  // IPv4 address in kLate mode one answer, 127.0.0.1.
  std::vector<unsigned char> reply(const unsigned char* query, std::size_t size) const {
    std::vector<unsigned char> out(query, query + size);
    if (size < 12) return {};
    out[2] = static_cast<unsigned char>(0x80 | (query[2] & 0x01));  // an answer; recursion as asked
    out[3] = answers_ == Answers::kNoSuchName ? 0x83 : 0x80;        // recursion available; NXDOMAIN or none
    // The question's type follows its name, which ends in a zero byte.
    std::size_t end = 12;
    while (end < size && query[end] != 0) end += query[end] + 1;
    const bool forAddress = end + 2 < size && query[end + 1] == 0 && query[end + 2] == 1;
    out.resize(std::min(size, end + 5));  // the question only
    out[6] = out[7] = out[8] = out[9] = out[10] = out[11] = 0;
    if (answers_ == Answers::kLate && forAddress) {
      out[7] = 1;
      const unsigned char record[] = {0xC0, 0x0C, 0, 1, 0, 1, 0, 0, 0, 60, 0, 4, 127, 0, 0, 1};
      out.insert(out.end(), std::begin(record), std::end(record));
    }
    return out;
  }

  void serve() {
    std::vector<Pending> pending;
    while (!stopping_) {
      pollfd wait{fd_, POLLIN, 0};
      if (poll(&wait, 1, 50) == 1) {
        unsigned char query[512];
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t got = recvfrom(fd_, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got > 0) {
          ++questions_;
          if (answers_ == Answers::kNoSuchName) pending.push_back({Clock::now(), reply(query, got), from});
          if (answers_ == Answers::kLate) pending.push_back({Clock::now() + kLateAnswer, reply(query, got), from});
        }
      }
      for (auto it = pending.begin(); it != pending.end();) {
        if (it->due > Clock::now()) {
          ++it;
          continue;
        }
        sendto(fd_, it->reply.data(), it->reply.size(), 0, reinterpret_cast<sockaddr*>(&it->to), sizeof it->to);
        it = pending.erase(it);
      }
    }
  }

  Answers answers_;
  int fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> questions_{0};
  std::thread thread_;
};

class SlowNameServer : public testing::Test {
 protected:
  static void SetUpTestSuite() { setUpFailure_ = new std::string(enterPrivateNetwork(dir_.path())); }
  void SetUp() override {
    if (!setUpFailure_->empty()) GTEST_SKIP() << *setUpFailure_;
  }

  static testsupport::TempDir dir_;
  static std::string* setUpFailure_;
  testsupport::TempDir home_;
};

testsupport::TempDir SlowNameServer::dir_;
std::string* SlowNameServer::setUpFailure_ = nullptr;

struct Case {
  const char* name;
  Answers answers;
  std::vector<std::string> args;
  const char* limit;  // PX_TIMEOUT, or nullptr
  double deadline;    // seconds within which the run must have ended
  std::string out;    // what it prints
};

// Every deadline of px holds whatever the lookup does: the connection limit
// of a command, the PX_TIMEOUT of an exchange, the budget of completion.
TEST_F(SlowNameServer, EveryDeadlineHolds) {
  const std::string base = std::string("http://") + kHost + ":8080/Halvorin";
  const std::string unreachable =
      "\nUnable to connect to server '" + base + "'.\nGet \"" + base + "/ws/project/list\": ";
  const std::vector<Case> cases = {
      {"command, no answer",
       Answers::kNever,
       {"listProjects"},
       nullptr,
       30,
       unreachable + "Resolving timed out after N milliseconds\n\n"},
      {"command, late answer",
       Answers::kLate,
       {"listProjects"},
       nullptr,
       30,
       unreachable + "Resolving timed out after N milliseconds\n\n"},
      {"PX_TIMEOUT, no answer", Answers::kNever, {"listProjects"}, "2", 2, unreachable + "no answer within 2 s\n\n"},
      {"PX_TIMEOUT, late answer", Answers::kLate, {"listProjects"}, "2", 2, unreachable + "no answer within 2 s\n\n"},
      {"completion, no answer", Answers::kNever, {"__complete", "deploy", ""}, nullptr, 1.5, ":0\n"},
      {"completion, late answer", Answers::kLate, {"__complete", "deploy", ""}, nullptr, 1.5, ":0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameServer server(c.answers);
    ASSERT_TRUE(server.listening());
    testsupport::PxRun run{home_.path(), c.args, 300, {{"PX_URL", base}, {"PX_TOKEN", "t"}}};
    if (c.limit) run.env["PX_TIMEOUT"] = c.limit;
    const Clock::time_point start = Clock::now();
    const ProcessResult r = testsupport::runPxWith(run);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "measured: " << c.name << ": ended after " << took << " s, deadline " << c.deadline << " s\n";
    // libcurl counts the milliseconds it actually waited.
    EXPECT_EQ(std::regex_replace(r.out, std::regex("after 3[0-9]{4} milliseconds"), "after N milliseconds"), c.out);
    EXPECT_GT(server.questions(), 0) << "the name server was never asked";
    // Room for start-up on a loaded machine, far below the resolver's own
    // limits (60 s, or the late answer at 45 s).
    EXPECT_LT(took, c.deadline + 10) << "the deadline did not hold";
  }
}

// A name that does not exist: login says so on its cause line.
TEST_F(SlowNameServer, LoginToAnUnknownHost) {
  NameServer server(Answers::kNoSuchName);
  ASSERT_TRUE(server.listening());
  const std::string url = std::string("http://") + kHost + "/Halvorin";
  const ProcessResult r = testsupport::runPx(home_.path(), {"login", "--url", url});
  EXPECT_EQ(r.out, "\nTrying to log in to '" + url + "'...\n\nUnable to connect to server '" + url + "'.\nPost \"" +
                       url + "/ws/user/create/token\": Could not resolve host: " + kHost +
                       "\nNo authentication token found in login session.\n"
                       "Please, perform a new login before requesting any action.\n\n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(std::filesystem::exists(home_.path() + "/.plexaro"));
}

}  // namespace
