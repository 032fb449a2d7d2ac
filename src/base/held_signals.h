// Holds back the signals that end a process from a terminal or a service
// manager (SIGINT, SIGTERM, SIGHUP) for the life of a scope, so that a step
// which must not be cut in the middle (a file written under a temporary
// name, then renamed) always completes or cleans up. A signal that arrives
// meanwhile stays pending and is delivered, with its usual effect, when the
// scope ends. Only the calling thread's signal mask changes.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <initializer_list>

namespace base {

class HeldSignals {
 public:
  // SIGINT, SIGTERM and SIGHUP, unless other signals are named.
  HeldSignals() : HeldSignals({SIGINT, SIGTERM, SIGHUP}) {}
  explicit HeldSignals(std::initializer_list<int> signals) {
    sigemptyset(&held_);
    for (int signal : signals) sigaddset(&held_, signal);
    pthread_sigmask(SIG_BLOCK, &held_, &before_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // The signals held back (for a signalfd that reads them).
  const sigset_t& held() const { return held_; }

 private:
  sigset_t held_;
  sigset_t before_;
};

}  // namespace base
