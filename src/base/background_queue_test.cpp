#include "base/background_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace base {
namespace {

TEST(BackgroundQueueTest, ConsumesEveryValueInOrderOnAnotherThread) {
  struct Case {
    std::size_t values;
    std::size_t batchSize;
    std::size_t maxWaiting;
  };
  // Fewer values than a batch, exact batches, a partial last batch, a
  // one-value batch with a queue of one (the producer waits at every value).
  for (const Case c : {Case{0, 4, 2}, Case{3, 4, 2}, Case{8, 4, 2}, Case{1001, 7, 3}, Case{500, 1, 1}}) {
    std::vector<std::string> seen;
    std::atomic<bool> elsewhere{true};
    const std::thread::id producer = std::this_thread::get_id();
    BackgroundQueue<std::unique_ptr<std::string>> queue(
        [&](std::unique_ptr<std::string>& value) {
          if (std::this_thread::get_id() == producer) elsewhere = false;
          seen.push_back(*value);
        },
        c.batchSize, c.maxWaiting);
    std::vector<std::string> sent;
    for (std::size_t i = 0; i < c.values; ++i) {
      sent.push_back("v" + std::to_string(i));
      queue.push(std::make_unique<std::string>(sent.back()));  // move-only values travel too
    }
    queue.finish();
    EXPECT_EQ(seen, sent) << c.values << " values, batches of " << c.batchSize;
    EXPECT_TRUE(elsewhere);
    queue.finish();  // a second call changes nothing
    EXPECT_EQ(seen.size(), c.values);
  }
}

// Memory running out in the consumer's thread reaches the producer as the
// same exception, from push() or finish(), and never leaves the producer
// waiting for room; values after the failing one are not used.
TEST(BackgroundQueueTest, ConsumerFailureIsThrownInTheProducer) {
  for (const std::size_t failAt : {0u, 5u, 999u}) {
    std::vector<int> seen;
    BackgroundQueue<int> queue(
        [&](int& value) {
          if (static_cast<std::size_t>(value) == failAt) throw std::bad_alloc();
          seen.push_back(value);
        },
        4, 1);
    bool thrown = false;
    try {
      for (int i = 0; i < 1000; ++i) queue.push(i);
      queue.finish();
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    EXPECT_TRUE(thrown) << failAt;
    ASSERT_EQ(seen.size(), failAt);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i));
    queue.finish();  // the failure is thrown once
  }
}

// A queue left while the producer's own exception unwinds its stack throws
// nothing more, whatever became of the consumer.
TEST(BackgroundQueueTest, LeftByAnExceptionThrowsNothingMore) {
  for (const int failAt : {-1, 0, 3}) {
    bool caught = false;
    try {
      BackgroundQueue<int> queue(
          [&](int& value) {
            if (value == failAt) throw std::bad_alloc();
          },
          1, 8);
      for (int i = 0; i < 8; ++i) queue.push(i);
      throw std::runtime_error("producer failed");
    } catch (const std::exception&) {  // the producer's, or the consumer's from push()
      caught = true;
    }
    EXPECT_TRUE(caught) << failAt;
  }
}

TEST(BackgroundQueueTest, UsedValuesComeBackToTheProducer) {
  std::vector<std::string> recycled;
  bool elsewhere = false;
  const std::thread::id producer = std::this_thread::get_id();
  BackgroundQueue<std::string> queue([](std::string& value) { value += " used"; }, 2, 1,
                                     [&](std::string& value) {
                                       if (std::this_thread::get_id() != producer) elsewhere = true;
                                       recycled.push_back(std::move(value));
                                     });
  for (int i = 0; i < 100; ++i) queue.push("v" + std::to_string(i));
  queue.finish();
  EXPECT_FALSE(elsewhere);
  // Those used before the last pushes come back, in order, as the consumer left them.
  ASSERT_GE(recycled.size(), 90u);
  for (std::size_t i = 0; i < recycled.size(); ++i) EXPECT_EQ(recycled[i], "v" + std::to_string(i) + " used");
}

TEST(BackgroundQueueTest, DestructionFinishes) {
  std::vector<int> seen;
  {
    BackgroundQueue<int> queue([&](int& value) { seen.push_back(value); }, 3);
    for (int i = 0; i < 10; ++i) queue.push(i);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace base
