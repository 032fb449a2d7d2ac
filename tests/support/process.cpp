/*
 * Starts child programs through posix_spawn with piped standard streams and an environment that is
 * given whole, then either collects everything until the child ends (runProcess) or keeps the
 * child running and hands out its standard output piece by piece (BackgroundProcess). spawnChild
 * is the start both share: it wires pipes, /dev/null and the working directory, and gives back the
 * parent's pipe ends. runProcess drives one poll loop that reads both outputs, feeds input and
 * enforces the deadline, then reaps the child and turns its wait status into one number. The other
 * helpers build a base environment, a self-signed certificate, a temporary directory and
 * whole-file reads and writes.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

// Seconds on the monotonic clock as a double, so deadlines are not moved by changes to the wall
// clock; only differences between calls mean anything.
double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The pointers point into `strings` itself, so the vector must outlive the result and must not be
// resized meanwhile.
std::vector<char*> cStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Normal exit gives the exit code; death by signal gives 128 plus the signal, so SIGKILL (9) gives
// 137; any other wait status gives -1.
int decodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// Starts the child with pipes for stdout and stderr (and stdin when input is
// given). Returns the pid, or -1.
// With errFd null, the child's standard error goes to /dev/null.
int spawnChild(const std::vector<std::string>& argv, const ProcessOptions& options, int* outFd, int* errFd, int* inFd) {
  int outPipe[2], errPipe[2], inPipe[2] = {-1, -1};
  // Close-on-exec keeps these pipe ends out of the child; only the copies that dup2 places on 0, 1
  // and 2 reach it.
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return -1;
  if (options.input && pipe2(inPipe, O_CLOEXEC) != 0) return -1;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.input) {
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  if (errFd) {
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }

  // Copied because cStrings needs writable strings, and the copies must live until posix_spawn
  // returns.
  std::vector<std::string> args = argv;
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : options.env) envStrings.push_back(k + "=" + v);
  auto cArgs = cStrings(args);
  auto cEnv = cStrings(envStrings);

  pid_t pid = -1;
  // argv[0] is used as a path with no PATH search, and the child's environment is exactly
  // options.env.
  int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, cArgs.data(), cEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copies of the write ends, or reading would never see end of file
  // after the child exits.
  close(outPipe[1]);
  close(errPipe[1]);
  if (options.input) close(inPipe[0]);
  // No standard error is wanted, so the unused read end is closed here rather than handed back.
  if (!errFd) close(errPipe[0]);
  if (rc != 0) {
    close(outPipe[0]);
    if (errFd) close(errPipe[0]);
    if (options.input) close(inPipe[1]);
    return -1;
  }
  *outFd = outPipe[0];
  if (errFd) *errFd = errPipe[0];
  *inFd = options.input ? inPipe[1] : -1;
  return pid;
}

}  // namespace

// On a start failure the result keeps status -1 and carries the reason in `err` instead of the
// child's standard error.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  ProcessResult result;
  int outFd = -1, errFd = -1, inFd = -1;
  int pid = spawnChild(argv, options, &outFd, &errFd, &inFd);
  if (pid < 0) {
    result.err = "cannot start " + argv[0] + ": " + std::strerror(errno);
    return result;
  }
  // Ignoring SIGPIPE makes a write to a child that has stopped reading fail with EPIPE instead of
  // ending the test process.
  signal(SIGPIPE, SIG_IGN);
  std::string input = options.input.value_or("");
  size_t written = 0;
  // Non-blocking input means a large `input` is fed as the pipe has room, while output keeps being
  // drained; without it both sides could block on full pipes.
  if (inFd >= 0) fcntl(inFd, F_SETFL, O_NONBLOCK);
  // A deadline of 0 stands for no limit.
  double deadline = options.timeoutSeconds > 0 ? now() + options.timeoutSeconds : 0;
  bool killed = false;
  while (outFd >= 0 || errFd >= 0) {
    // Closing the input once every byte is written gives the child end of file on its standard
    // input.
    if (inFd >= 0 && written == input.size()) {
      close(inFd);
      inFd = -1;
    }
    // Closed descriptors are -1, which poll skips, so the array keeps the same three slots
    // throughout; the 100 ms timeout lets the deadline be checked while the child is silent.
    pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
    int wait = 100;
    if (poll(fds, 3, wait) < 0 && errno != EINTR) break;
    // The child is killed only once; the loop then goes on until both pipes report end of file, so
    // output written before the kill is kept.
    if (deadline > 0 && now() > deadline && !killed) {
      kill(pid, SIGKILL);
      killed = true;
    }
    char buf[65536];
    int* fdsPtr[2] = {&outFd, &errFd};
    std::string* sinks[2] = {&result.out, &result.err};
    for (int i = 0; i < 2; ++i) {
      // POLLHUP and POLLERR are read too, so end of file or an error ends the stream instead of
      // being polled forever.
      if (*fdsPtr[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(*fdsPtr[i], buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, n);
      } else if (n == 0 || errno != EINTR) {
        close(*fdsPtr[i]);
        *fdsPtr[i] = -1;
      }
    }
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) {
        written += n;
      } else if (errno != EAGAIN && errno != EINTR) {
        written = input.size();
      }
    }
  }
  if (inFd >= 0) close(inFd);
  int raw = 0;
  // Reaped only after both outputs end; with no deadline a child that never closes them keeps this
  // call waiting.
  waitpid(pid, &raw, 0);
  result.status = decodeStatus(raw);
  return result;
}

// Standard error goes to /dev/null here, and any input pipe is closed at once, so the child sees
// end of file on standard input immediately.
BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  int inFd = -1;
  pid_ = spawnChild(argv, options, &outFd_, nullptr, &inFd);
  if (pid_ < 0) return;
  if (inFd >= 0) close(inFd);
}

// A child still held is killed and reaped so no zombie is left; after stop() pid_ is -1 and this
// is skipped.
BackgroundProcess::~BackgroundProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  if (outFd_ >= 0) close(outFd_);
}

std::optional<std::string> BackgroundProcess::readLine(double timeoutSeconds) {
  std::optional<std::string> line = readUntil("\n", timeoutSeconds);
  // Drops the "\n" that readUntil keeps; a "\r" before it stays in the line.
  if (line) line->pop_back();
  return line;
}

// Bytes after the marker stay in buffer_ for the next call. After end of file the loop runs once
// more over the buffer, so a last marker still in it is found; text without a marker is not
// returned.
std::optional<std::string> BackgroundProcess::readUntil(std::string_view marker, double timeoutSeconds) {
  double deadline = now() + timeoutSeconds;
  while (true) {
    size_t at = buffer_.find(marker);
    if (at != std::string::npos) {
      std::string text = buffer_.substr(0, at + marker.size());
      buffer_.erase(0, at + marker.size());
      return text;
    }
    if (outFd_ < 0) return std::nullopt;
    double left = deadline - now();
    if (left <= 0) return std::nullopt;
    pollfd fd = {outFd_, POLLIN, 0};
    // The remaining time is rounded down to milliseconds, and the added 1 ms keeps a remainder
    // under 1 ms from becoming a poll that does not wait.
    int rc = poll(&fd, 1, static_cast<int>(left * 1000) + 1);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) return std::nullopt;
    char buf[4096];
    ssize_t n = read(outFd_, buf, sizeof buf);
    // End of file or a read error closes the output for good; the following loop round then
    // returns whatever the buffer already holds.
    if (n <= 0) {
      close(outFd_);
      outFd_ = -1;
      continue;
    }
    buffer_.append(buf, n);
  }
}

// Waits for the child however long it takes to act on SIGTERM, then forgets its pid so the
// destructor does not signal it again.
int BackgroundProcess::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int raw = 0;
  waitpid(pid_, &raw, 0);
  pid_ = -1;
  return decodeStatus(raw);
}

// A std::map, so each name appears once and a caller's assignment replaces the base value; PATH
// falls back to the standard directories when the test has none.
std::map<std::string, std::string> baseEnvironment(const std::string& home) {
  std::map<std::string, std::string> env;
  const char* path = getenv("PATH");
  env["PATH"] = path ? path : "/usr/local/bin:/usr/bin:/bin";
  env["HOME"] = home;
  env["LANG"] = "C.UTF-8";
  // Sanitizer settings pass through so that child processes built with them
  // report the same way as the test itself.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = getenv(name)) env[name] = v;
  }
  return env;
}

// openssl runs with HOME set to `dir`; the key is an unencrypted P-256 key, and `made` holds the
// run's status and output for the caller to check.
Certificate makeCertificate(const std::string& dir, const std::string& subjectAltName) {
  Certificate c{dir + "/cert.pem", dir + "/key.pem", {}};
  ProcessOptions options;
  options.env = baseEnvironment(dir);
  c.made = runProcess({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-keyout", c.key, "-out", c.cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=" + subjectAltName},
                      options);
  return c;
}

// mkdtemp fills in the XXXXXX in place; when it fails path_ stays empty and the destructor removes
// nothing.
TempDir::TempDir() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/px-test-XXXXXX";
  if (char* p = mkdtemp(pattern.data())) path_ = p;
}

// Every step reports through `ec` instead of throwing, because a destructor must not throw;
// failures are ignored and removal is attempted regardless.
TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  // Make every folder writable again so a test that removed permissions
  // does not leave its files behind.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Only real directories are given back their owner permissions; symbolic links are not
    // followed out of the tree.
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ec);
    }
  }
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened reads as empty text.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Creates the file or truncates it; the bytes are written as given, with no newline translation.
void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// One "NAME=value" string per variable, in the map's sorted name order.
std::vector<std::string> environmentFor(const std::string& home) {
  std::vector<std::string> env;
  for (const auto& [name, value] : baseEnvironment(home)) env.push_back(name + "=" + value);
  return env;
}

std::vector<char*> cStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// File names only, not recursive, sorted by byte value; a missing directory makes the iterator
// throw.
std::vector<std::string> namesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
