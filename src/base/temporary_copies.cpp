#include "base/temporary_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace base {
namespace {

constexpr std::string_view kInfix = ".tmp-";
constexpr std::size_t kRandomLength = 6;  // the "XXXXXX" mkstemp fills

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The folder of `path` and the name in it.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Removes `name` in `dir` when it is a regular file of this user that no
// run holds, and still the same file when it is removed.
void removeWhenStale(int dir, const char* name) {
  int fd = openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened, named;
  if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
      flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    unlinkat(dir, name, 0);
  }
  close(fd);
}

}  // namespace

bool isTemporaryCopyName(std::string_view base, std::string_view name) {
  if (name.size() != base.size() + kInfix.size() + kRandomLength) return false;
  if (!name.starts_with(base) || name.substr(base.size(), kInfix.size()) != kInfix) return false;
  for (char c : name.substr(base.size() + kInfix.size())) {
    if (!isLetterOrDigit(c)) return false;
  }
  return true;
}

TemporaryCopy createTemporaryCopy(const std::string& target) {
  // Another run's clean-up may take a copy in the instant between its
  // creation and its lock; one that lost its name that way is made anew.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string path = target + std::string(kInfix) + std::string(kRandomLength, 'X');
    int fd = mkstemp(path.data());
    if (fd < 0) return {.fd = -1, .path = {}, .error = errno};
    if (flock(fd, LOCK_EX) != 0) {
      int error = errno;
      close(fd);
      unlink(path.c_str());
      return {.fd = -1, .path = {}, .error = error};
    }
    struct stat made;
    if (fstat(fd, &made) == 0 && made.st_nlink > 0) return {.fd = fd, .path = std::move(path), .error = 0};
    close(fd);
  }
  return {.fd = -1, .path = {}, .error = EAGAIN};
}

void removeStaleCopies(const std::string& target) {
  auto [folder, base] = splitPath(target);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (isTemporaryCopyName(base, entry->d_name)) removeWhenStale(dirfd(dir), entry->d_name);
  }
  closedir(dir);
}

}  // namespace base
