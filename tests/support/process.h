// Runs a program as a child process with a chosen environment and captures
// what it writes, for tests that check a binary from the outside.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ProcessResult {
  std::string out;  // everything written on standard output
  std::string err;  // everything written on standard error
  int status = -1;  // exit status, or 128 + signal number when killed
};

struct ProcessOptions {
  // The whole environment of the child; nothing is inherited.
  std::map<std::string, std::string> env;
  // Bytes fed to standard input; standard input is /dev/null when absent.
  std::optional<std::string> input;
  // Kill the child (SIGKILL) after this many seconds; 0 waits forever.
  double timeoutSeconds = 60;
  std::string workingDirectory;
};

// Runs `argv[0]` (a path) with the arguments that follow it.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options);

// A child that keeps running while the test talks to it; killed and reaped
// when destroyed. Its standard output is readable line by line.
class BackgroundProcess {
 public:
  BackgroundProcess(const std::vector<std::string>& argv, const ProcessOptions& options);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool running() const { return pid_ > 0; }
  int pid() const { return pid_; }
  // The next line of standard output without its line break, or nothing
  // after `timeoutSeconds` or at end of output.
  std::optional<std::string> readLine(double timeoutSeconds);
  // The output up to and including the next `marker`, or nothing after
  // `timeoutSeconds` or at end of output.
  std::optional<std::string> readUntil(std::string_view marker, double timeoutSeconds);
  // Sends SIGTERM, waits, and gives the exit status (as ProcessResult::status).
  int stop();

 private:
  int pid_ = -1;
  int outFd_ = -1;
  std::string buffer_;
};

// The environment most tests start from: PATH and a given HOME, C locale.
std::map<std::string, std::string> baseEnvironment(const std::string& home);

// baseEnvironment(home) as NAME=value strings, for posix_spawn.
std::vector<std::string> environmentFor(const std::string& home);

// Pointers to the strings' bytes followed by a null pointer, as argv and envp
// take them; valid while `strings` lives unchanged.
std::vector<char*> cStrings(std::vector<std::string>& strings);

// The names in `dir`, sorted.
std::vector<std::string> namesIn(const std::string& dir);

// A fresh empty directory below the system's temporary folder, removed with
// everything in it when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A self-signed certificate and its key, made by openssl in `dir` for the
// given subjectAltName ("IP:127.0.0.1,DNS:localhost"). Returns
// {certificate, key}; the result's status and error text tell a failure.
struct Certificate {
  std::string cert;
  std::string key;
  ProcessResult made;
};
Certificate makeCertificate(const std::string& dir, const std::string& subjectAltName);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

}  // namespace testsupport
