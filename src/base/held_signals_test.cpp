#include "base/held_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace base {
namespace {

volatile std::sig_atomic_t delivered = 0;

void note(int signalNumber) { delivered = signalNumber; }

// Each held signal waits for the end of the scope and is delivered then; a
// scope inside another leaves it held until the outer one ends.
TEST(HeldSignals, DeliversEachAtTheEndOfTheScope) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    struct sigaction action {
    }, old{};
    action.sa_handler = note;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(signalNumber, &action, &old), 0);
    delivered = 0;
    {
      HeldSignals outer;
      {
        HeldSignals inner;
        raise(signalNumber);
        EXPECT_EQ(delivered, 0);
      }
      EXPECT_EQ(delivered, 0);
    }
    EXPECT_EQ(delivered, signalNumber);
    sigaction(signalNumber, &old, nullptr);
  }
}

}  // namespace
}  // namespace base
