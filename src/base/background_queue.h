// Hands values from the thread that makes them to a second thread that
// consumes them, in order, so that making and consuming overlap on two cores.
//
//   base::BackgroundQueue<Item> queue([&](Item& item) { use(item); });
//   for (...) queue.push(make());
//   queue.finish();  // every item has been used when this returns
//
// Values travel in batches, so the threads meet once per batch and not once
// per value; at most a few batches wait at any time, so a fast maker cannot
// pile up its values in memory. Used batches travel back and are destroyed in
// the maker's thread: memory the maker allocated is freed where it can reuse
// it, instead of the maker taking fresh memory for every value while the
// consumer's thread frees the old. A maker that would rather fill used values
// again gives `recycle`, which is handed each of them there before it is
// destroyed. When no thread can be started, push() consumes each value at
// once, in the caller's thread.
//
// An exception thrown by `consume` (memory running out while a value is
// used) ends the consuming; it is thrown again in the maker's thread, by the
// next push() or by finish(), so it is met where the maker's own would be. A
// queue destroyed while an exception unwinds the maker's stack stops without
// using what is still waiting.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace base {

template <class T>
class BackgroundQueue {
 public:
  explicit BackgroundQueue(std::function<void(T&)> consume, std::size_t batchSize = 256, std::size_t maxWaiting = 8,
                           std::function<void(T&)> recycle = nullptr)
      : consume_(std::move(consume)), recycle_(std::move(recycle)), batchSize_(batchSize), maxWaiting_(maxWaiting) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // No second thread: push() consumes in place.
    }
    batch_.reserve(batchSize_);
  }
  ~BackgroundQueue() {
    bool abandon = std::uncaught_exceptions() > 0;
    if (!abandon && thread_.joinable() && !batch_.empty()) {
      try {
        send();
      } catch (...) {  // memory ran out handing the last values over: they are not used
        abandon = true;
      }
    }
    close(abandon);
  }
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  void push(T value) {
    if (!thread_.joinable()) {
      consume_(value);
      return;
    }
    batch_.push_back(std::move(value));
    if (batch_.size() >= batchSize_ && !send()) rethrowFailure();
  }

  // Sends what is left and waits until the consumer has used every value;
  // throws what the consumer threw. Later calls do nothing.
  void finish() {
    if (thread_.joinable() && !batch_.empty() && !send()) rethrowFailure();
    close(false);
    rethrowFailure();
  }

 private:
  // Ends the consumer's thread once it has used what was sent, or at once
  // when `abandon`; never throws.
  void close(bool abandon) {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
      abandoned_ = abandon;
    }
    changed_.notify_all();
    thread_.join();
    waiting_.clear();
    used_.clear();
  }

  void rethrowFailure() {
    std::exception_ptr failure;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      failure.swap(failure_);
    }
    if (failure) std::rethrow_exception(failure);
  }

  // False, with the batch dropped, when the consumer has stopped on a failure.
  bool send() {
    std::deque<std::vector<T>> used;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return waiting_.size() < maxWaiting_ || failure_; });
      if (failure_) {
        batch_.clear();
        return false;
      }
      waiting_.push_back(std::move(batch_));
      used.swap(used_);
    }
    changed_.notify_all();
    // The values the consumer is done with are recycled or destroyed here,
    // in the producer's thread; the room of one of their batches takes the
    // next.
    if (recycle_) {
      for (std::vector<T>& batch : used) {
        for (T& value : batch) recycle_(value);
      }
    }
    if (used.empty()) {
      batch_ = std::vector<T>();
      batch_.reserve(batchSize_);
    } else {
      batch_ = std::move(used.back());
      batch_.clear();
    }
    return true;
  }

  void run() {
    for (;;) {
      std::vector<T> batch;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
        if (waiting_.empty() || abandoned_) return;  // closed and drained, or abandoned
        batch = std::move(waiting_.front());
        waiting_.pop_front();
      }
      changed_.notify_all();
      try {
        for (T& value : batch) consume_(value);
      } catch (...) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          failure_ = std::current_exception();
        }
        changed_.notify_all();
        return;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      used_.push_back(std::move(batch));
    }
  }

  std::function<void(T&)> consume_;
  std::function<void(T&)> recycle_;
  const std::size_t batchSize_;
  const std::size_t maxWaiting_;
  std::vector<T> batch_;  // being filled by the producer
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<T>> waiting_;  // sent, not yet taken by the consumer
  std::deque<std::vector<T>> used_;     // consumed, to be destroyed by the producer
  bool closed_ = false;
  bool abandoned_ = false;
  std::exception_ptr failure_;  // what the consumer threw
  std::thread thread_;          // last: started once everything above exists
};

}  // namespace base
