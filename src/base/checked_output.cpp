/*
 * Wraps a descriptor in a stdio stream whose flushes go through a write function that loops over
 * ::write and records the errno of the first failed write in target_. finish() flushes and returns
 * that recorded errno, or EIO when stdio reports an error and none was recorded.
 */
#include "base/checked_output.h"

#include <unistd.h>

#include <cerrno>

namespace base {

CheckedOutput::CheckedOutput(int fd) : target_{fd} {
  cookie_io_functions_t functions{};
  functions.write = [](void* cookie, const char* data, std::size_t size) -> ssize_t {
    return static_cast<ssize_t>(CheckedOutput::write(cookie, data, size));
  };
  // The stream keeps a pointer to target_ as its cookie, so this object must stay in place while
  // the stream lives, which is why copying is deleted.
  stream_ = fopencookie(&target_, "w", functions);
  if (stream_ != nullptr) std::setvbuf(stream_, nullptr, isatty(fd) ? _IOLBF : _IOFBF, BUFSIZ);
}

CheckedOutput::~CheckedOutput() {
  if (stream_ != nullptr) std::fclose(stream_);
}

long CheckedOutput::write(void* cookie, const char* data, unsigned long size) {
  auto* target = static_cast<Target*>(cookie);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(target->fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Only the first failure is kept; a write of zero bytes sets no errno, so EIO is recorded
      // for it.
      if (target->error == 0) target->error = n < 0 ? errno : EIO;
      // stdio takes a short count for a failure and sets the stream's error flag.
      return done > 0 ? static_cast<long>(done) : -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

int CheckedOutput::finish() {
  if (stream_ == nullptr) return 0;
  const bool failed = std::fflush(stream_) != 0 || std::ferror(stream_);
  if (!failed) return 0;
  return target_.error != 0 ? target_.error : EIO;
}

}  // namespace base
