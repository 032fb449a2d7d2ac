#include "base/terminal_secret.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/held_signals.h"

namespace base {
namespace {

base::Error systemError(std::string_view step) { return base::Error{std::string(step) + ": " + std::strerror(errno)}; }

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The terminal of standard input, opened anew for reading and writing (the
// prompt must not go to standard output); standard input itself when its
// name cannot be opened.
int openTerminal() {
  if (const char* name = ttyname(STDIN_FILENO)) {
    int fd = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return fd;
  }
  return fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
}

// How a reading of a line ended.
enum class LineEnd { kRead, kEnded, kStopped };

// Reads up to the end of a line from `tty` into `line`. Stops early when
// `ending` (a signalfd, never read here) reports a signal that ends the
// run, or when `stopping` (a signalfd) reports a job-control signal, which
// is taken from it and left in `signal`.
base::Result<LineEnd> readLine(int tty, int ending, int stopping, std::string& line, int& signal) {
  line.clear();
  while (line.empty() || line.back() != '\n') {
    pollfd fds[] = {{tty, POLLIN, 0}, {ending, POLLIN, 0}, {stopping, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return systemError("poll");
    }
    if (fds[1].revents != 0) return LineEnd::kEnded;
    if (fds[2].revents != 0) {
      signalfd_siginfo info;
      if (read(stopping, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) continue;
      signal = static_cast<int>(info.ssi_signo);
      return LineEnd::kStopped;
    }
    char buf[256];
    ssize_t n = read(tty, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemError("read");
    if (n == 0) break;  // end of input
    line.append(buf, static_cast<std::size_t>(n));
  }
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return LineEnd::kRead;
}

// Stops the process with `signal` (SIGTSTP, SIGTTIN or SIGTTOU), held until
// now, as if it had never been held; returns once the process continues.
void stopWith(int signal) {
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  raise(signal);
  pthread_sigmask(SIG_UNBLOCK, &one, nullptr);  // the stop takes place here
  pthread_sigmask(SIG_BLOCK, &one, nullptr);
}

// After a stop: waits until the process is in the foreground again, stopping
// anew while it was continued in the background (the shell has the terminal
// then). False when a signal that ends the run came meanwhile. A process
// group that no shell controls any more does not stop: it looks again every
// tenth of a second, or ends with the hang-up it is sent.
bool waitForForeground(int tty, int ending) {
  for (;;) {
    const pid_t foreground = tcgetpgrp(tty);
    if (foreground < 0 || foreground == getpgrp()) return true;
    stopWith(SIGTTIN);
    pollfd fd = {ending, POLLIN, 0};
    if (poll(&fd, 1, 100) > 0) return false;
  }
}

}  // namespace

base::Result<std::string> readSecretFromTerminal(std::string_view prompt, std::string_view startOver) {
  int tty = openTerminal();
  if (tty < 0) return systemError("open terminal");
  termios saved;
  if (tcgetattr(tty, &saved) != 0) {
    auto error = systemError("terminal");
    close(tty);
    return error;
  }
  // The signals that end a run wait while echo is off and are watched for
  // through a descriptor instead: echo is back on before they act. So do
  // the signals that stop the job (Ctrl-Z, or reading and writing the
  // terminal from the background): echo is back on before the process
  // stops, and off again before anything more is read.
  base::HeldSignals held;
  // The job-control signals too: a stop is read from a signalfd, so that the
  // terminal is restored before the job stops.
  base::HeldSignals heldJobControl({SIGTSTP, SIGTTIN, SIGTTOU});
  const int endingFd = signalfd(-1, &held.held(), SFD_CLOEXEC);
  const int stoppingFd = signalfd(-1, &heldJobControl.held(), SFD_CLOEXEC);

  // Echo goes off before the prompt shows: what is typed once it shows is
  // kept and never echoed.
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(tty, TCSAFLUSH, &quiet);
  writeAll(tty, prompt);
  bool quietNow = true;  // echo is off, set so here
  base::Result<std::string> result{std::string()};
  if (endingFd < 0 || stoppingFd < 0) result = systemError("signalfd");
  for (bool reading = endingFd >= 0 && stoppingFd >= 0; reading;) {
    std::string line;
    int signal = 0;
    auto end = readLine(tty, endingFd, stoppingFd, line, signal);
    if (!end || end.value() != LineEnd::kStopped) {
      result = !end                             ? base::Result<std::string>(end.error())
               : end.value() == LineEnd::kEnded ? base::Result<std::string>(base::Error{"interrupted"})
                                                : base::Result<std::string>(std::move(line));
      break;
    }
    // The terminal drops a line being typed when the job stops from it, and
    // the shell has the terminal meanwhile: the reading starts over, and says
    // so, once the process is back in the foreground.
    tcsetattr(tty, TCSANOW, &saved);
    writeAll(tty, "\n");
    quietNow = false;
    stopWith(signal);
    if (!waitForForeground(tty, endingFd)) {
      result = base::Error{"interrupted"};
      break;
    }
    tcsetattr(tty, TCSAFLUSH, &quiet);
    quietNow = true;
    writeAll(tty, startOver);
    writeAll(tty, prompt);
  }
  if (quietNow) {
    tcsetattr(tty, TCSAFLUSH, &saved);
    writeAll(tty, "\n");  // the line break typed was not echoed
  }

  if (endingFd >= 0) close(endingFd);
  if (stoppingFd >= 0) close(stoppingFd);
  close(tty);
  return result;
}

}  // namespace base
