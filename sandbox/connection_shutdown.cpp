#include "connection_shutdown.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <charconv>
#include <cstring>

namespace sandbox {
namespace {

// A TCP connection: a stream socket of the internet families that does not
// listen. (Standard output may be a local stream socket, as under a service
// manager; it is left alone.)
bool isConnectedStream(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      (address.ss_family != AF_INET && address.ss_family != AF_INET6)) {
    return false;
  }
  int type = 0;
  int listening = 0;
  socklen_t length = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) return false;
  length = sizeof listening;
  return getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) == 0 && listening == 0;
}

}  // namespace

void stopReadingConnections() {
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return;
  const int own = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    int fd = -1;
    const char* end = entry->d_name + std::strlen(entry->d_name);
    if (std::from_chars(entry->d_name, end, fd).ptr != end || fd == own) continue;
    if (isConnectedStream(fd)) shutdown(fd, SHUT_RD);
  }
  closedir(dir);
}

}  // namespace sandbox
