// A stdio stream on a descriptor that keeps the reason of its first failed
// write. stdio drops errno once a write fails and its buffer is discarded,
// so a report at the end of a run could otherwise only say that output was
// lost, not why.
#pragma once

#include <cstdio>

namespace base {

class CheckedOutput {
 public:
  // A stream writing to `fd` (which stays open), line buffered on a
  // terminal and fully buffered elsewhere, like the standard output of a
  // program. stream() is null when the stream cannot be made.
  explicit CheckedOutput(int fd);
  ~CheckedOutput();
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  std::FILE* stream() const { return stream_; }

  // Flushes the stream; 0 when every write went through (or there is no
  // stream), else the errno of the first write that failed.
  int finish();

 private:
  struct Target {
    int fd;
    int error = 0;
  };
  static long write(void* cookie, const char* data, unsigned long size);

  Target target_;
  std::FILE* stream_ = nullptr;
};

}  // namespace base
