/*
 * Runs a command tree with its output and error streams sent to in-memory buffers, and returns the
 * exit status with both texts. Each MemoryStream owns a POSIX open_memstream buffer, and that
 * buffer's contents are only read once the stream is closed.
 */
#include "cli/captured_run.h"

#include <cstdio>
#include <cstdlib>

#include "cli/execute.h"

namespace cli {
namespace {

// Captures one stream in memory.
class MemoryStream {
 public:
  // data_ and size_ are declared before file_, so their initializers have already run when
  // open_memstream receives their addresses.
  MemoryStream() : file_(open_memstream(&data_, &size_)) {}
  ~MemoryStream() {
    close();
    std::free(data_);
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  std::FILE* file() const { return file_; }
  // Closing flushes the stream, which brings data_ and size_ up to date. After this call file()
  // returns null, so text() belongs after all writing is done.
  std::string text() {
    close();
    return std::string(data_, size_);
  }

 private:
  void close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

}  // namespace

Captured runCaptured(Command& root, const Args& args) {
  MemoryStream out;
  MemoryStream err;
  Captured captured;
  // The texts are read only after execute() returns, because text() closes each stream.
  captured.status = execute(root, args, out.file(), err.file());
  captured.out = out.text();
  captured.err = err.text();
  return captured;
}

}  // namespace cli
