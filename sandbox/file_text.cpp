/*
 * Reads a whole file through the POSIX open and read calls. It returns the bytes, or strerror's
 * text for the errno of the call that failed.
 */
#include "file_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sandbox {

base::Result<std::string> readFileText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return base::Error{std::strerror(errno)};
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      return base::Error{std::strerror(error)};
    }
  }
  ::close(fd);
  return text;
}

}  // namespace sandbox
