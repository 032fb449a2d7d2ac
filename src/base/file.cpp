#include "base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/held_signals.h"
#include "base/temporary_copies.h"

namespace base {
namespace {

base::Error systemError(std::string_view step, const std::string& path, int error) {
  return base::Error{std::string(step) + " " + path + ": " + std::strerror(error)};
}

bool writeAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes `content` to `fd` and makes it durable; closes `fd` in every case.
// A failure names its step.
base::Status writeAndClose(int fd, const std::string& path, std::string_view content) {
  auto fail = [&](std::string_view step) {
    int error = errno;
    close(fd);
    return systemError(step, path, error);
  };
  if (!writeAll(fd, content)) return fail("write");
  if (fsync(fd) != 0) return fail("sync");
  if (close(fd) != 0) return systemError("close", path, errno);
  return std::nullopt;
}

// Truncates the existing file at `path` and writes `content` into it: owner
// and group stay as they are, the mode is narrowed to `mode` where the file's
// owner runs this (nobody else may change it).
base::Status rewriteInPlace(const std::string& path, std::string_view content, mode_t mode) {
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return systemError("open", path, errno);
  if (fchmod(fd, mode) != 0 && errno != EPERM) {
    int error = errno;
    close(fd);
    return systemError("chmod", path, error);
  }
  return writeAndClose(fd, path, content);
}

}  // namespace

std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    std::vector<char> buf(4096);
    ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0 || static_cast<std::size_t>(n) >= buf.size()) return path;
    std::string target(buf.data(), static_cast<std::size_t>(n));
    if (target.empty() || target[0] != '/') {
      std::size_t slash = path.rfind('/');
      target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
    path = target;
  }
  return path;
}

std::string cleanPath(std::string_view path) {
  bool rooted = !path.empty() && path[0] == '/';
  std::vector<std::string_view> segments;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty() && segments.back() != "..") {
        segments.pop_back();
        continue;
      }
      if (rooted) continue;
    }
    segments.push_back(segment);
  }
  std::string out = rooted ? "/" : "";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) out += "/";
    out += segments[i];
  }
  return out.empty() ? "." : out;
}

base::Status replaceFileAtomically(const std::string& path, std::string_view content) {
  // From the creation of the temporary file to its rename (or the rewrite
  // in place), an interrupt must wait: it would leave a copy of the content
  // behind, or a truncated file.
  base::HeldSignals held;
  std::string target = followLinks(path);
  struct stat old;
  bool existed = stat(target.c_str(), &old) == 0;
  // A file its owner made read-only is left as it is, as opening it for
  // writing would fail.
  if (existed && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return systemError("open", target, errno);
  }

  const mode_t mode = existed ? (old.st_mode & 0600) : 0600;

  TemporaryCopy copy = createTemporaryCopy(target);
  if (copy.fd < 0) {
    // A folder that takes no new file: the file it holds is written in place.
    if (existed && (copy.error == EACCES || copy.error == EPERM)) {
      return rewriteInPlace(target, content, mode);
    }
    return systemError("open", target, copy.error);
  }
  const int fd = copy.fd;
  const std::string& temporary = copy.path;
  auto fail = [&](std::string_view step) {
    int error = errno;
    close(fd);
    unlink(temporary.c_str());
    return systemError(step, target, error);
  };
  if (fchmod(fd, mode) != 0) return fail("chmod");
  struct stat made;
  if (fstat(fd, &made) != 0) return fail("stat");
  if (existed && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0) {
    // The new file cannot belong to the old one's owner and group (only the
    // superuser may give a file away): the old file is written in place.
    close(fd);
    unlink(temporary.c_str());
    return rewriteInPlace(target, content, mode);
  }
  if (auto failed = writeAndClose(fd, target, content)) {
    unlink(temporary.c_str());
    return failed;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    int error = errno;
    unlink(temporary.c_str());
    return systemError("rename", target, error);
  }
  return std::nullopt;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxSize) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= maxSize;
  std::string content;
  char buf[65536];
  while (ok) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      ok = errno == EINTR;
      continue;
    }
    content.append(buf, static_cast<std::size_t>(n));
    // The file may have grown since it was measured.
    ok = content.size() <= maxSize;
  }
  close(fd);
  if (!ok) return std::nullopt;
  return content;
}

base::Result<bool> removeIfPresent(const std::string& path) {
  if (std::remove(path.c_str()) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  return systemError("remove", path, errno);
}

}  // namespace base
