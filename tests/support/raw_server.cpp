/*
 * Serves scripted TCP answers on the loopback address from one background thread. start() binds a
 * free port and starts serve(), which accepts one connection at a time, reads its request, runs
 * the script and closes, resets or holds the connection as the script asks. The destructor sets
 * stopping_, joins the thread, then closes held and listening sockets.
 */
#include "support/raw_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace testsupport {
namespace {

constexpr int kReadTimeoutMs = 10000;

// Binding to port 0 lets the system choose a free port; getsockname then reads which one was
// given.
int boundSocket(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

void reset(int fd) {
  // Lingering with a zero timeout makes close() send a TCP reset instead of an orderly close.
  linger l{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  close(fd);
}

}  // namespace

RawServer::RawServer(Script script) : script_(std::move(script)) {}

RawServer::~RawServer() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  for (int fd : held_) close(fd);
  if (listenFd_ >= 0) close(listenFd_);
}

bool RawServer::start() {
  listenFd_ = boundSocket(&port_);
  if (listenFd_ < 0 || listen(listenFd_, 16) != 0) return false;
  thread_ = std::thread([this] { serve(); });
  return true;
}

std::string RawServer::url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

void RawServer::serve() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms poll lets the loop notice stopping_ without a connection arriving.
    if (poll(&p, 1, 50) <= 0) continue;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    // The script runs on the server thread, so a slow script holds up the next connection.
    switch (script_(fd, readRequest(fd))) {
      case AfterScript::kClose:
        shutdown(fd, SHUT_WR);
        close(fd);
        break;
      case AfterScript::kReset: reset(fd); break;
      case AfterScript::kHold: held_.push_back(fd); break;
    }
  }
}

std::string readRequest(int fd) {
  std::string request;
  std::size_t wanted = std::string::npos;
  char buf[65536];
  while (wanted == std::string::npos || request.size() < wanted) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kReadTimeoutMs) <= 0) break;
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<std::size_t>(n));
    std::size_t headEnd = request.find("\r\n\r\n");
    if (wanted == std::string::npos && headEnd != std::string::npos) {
      std::size_t bodyLength = 0;
      for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
        std::size_t at = request.find(name);
        if (at != std::string::npos && at < headEnd) {
          // 17 is the length of "\r\nContent-Length:"; strtoul skips the spaces after it. A head
          // ending at offset 40 with length 9 wants 40 + 4 + 9 = 53 bytes.
          bodyLength = std::strtoul(request.c_str() + at + 17, nullptr, 10);
        }
      }
      wanted = headEnd + 4 + bodyLength;
    }
  }
  return request;
}

bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a peer that has gone away fail the send instead of raising SIGPIPE.
    ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

RefusingPort::RefusingPort() { fd_ = boundSocket(&port_); }

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace testsupport
