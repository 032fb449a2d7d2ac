// Holds back the signals that end a process from a terminal or a service
// manager (SIGINT, SIGTERM, SIGHUP) for the life of a scope, so that a step
// which must not be cut in the middle (a file written under a temporary
// name, then renamed) always completes or cleans up. A signal that arrives
// meanwhile stays pending and is delivered, with its usual effect, when the
// scope ends. Only the calling thread's signal mask changes.
#pragma once

#include <pthread.h>
#include <signal.h>

namespace base {

class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t before_;
};

}  // namespace base
