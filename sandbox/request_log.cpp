/*
 * Turns a received request into one JSON line and appends it to a file only its owner may read.
 * formatLogLine builds the line. maskCredentials hides passwords in a body before the body is
 * stored in a LoggedRequest. RequestLog holds one descriptor opened in append mode, and one mutex
 * lets several threads append to it.
 */
#include "request_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <string_view>

namespace sandbox {

std::string formatLogLine(const LoggedRequest& request) {
  nlohmann::ordered_json headers = nlohmann::ordered_json::object();
  for (const auto& [name, value] : request.headers) {
    // Headers keep the order in which they were first seen, and a repeat is joined onto the
    // earlier value: (Accept, a) then (Accept, b) gives "Accept":"a, b".
    auto it = headers.find(name);
    if (it == headers.end()) {
      headers[name] = value;
    } else {
      *it = it->get<std::string>() + ", " + value;
    }
  }
  nlohmann::ordered_json line = {{"method", request.method},     {"path", request.path},
                                 {"query", request.query},       {"headers", headers},
                                 {"body", request.body},         {"status", request.status},
                                 {"segments", request.segments}, {"parameters", request.parameters}};
  // Compact output with no ASCII escaping; invalid UTF-8 is replaced instead of making dump throw.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

constexpr const char* kMask = "********";

bool isPasswordMember(std::string_view name) {
  constexpr std::string_view password = "param2";
  if (name.size() != password.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != password[i]) return false;
  }
  return true;
}

}  // namespace

std::string maskCredentials(const std::string& body, bool tokenRequest) {
  auto record = nlohmann::ordered_json::parse(body, nullptr, false);
  // With exceptions off, bad JSON parses to a discarded value. A body that is not an object is
  // masked whole only for a non-empty token request; otherwise it is returned unchanged.
  if (!record.is_object()) return tokenRequest && !body.empty() ? kMask : body;
  bool masked = false;
  for (auto& [name, value] : record.items()) {
    if (!isPasswordMember(name)) continue;
    value = kMask;
    masked = true;
  }
  // An object with no password member comes back byte for byte, keeping the client's spacing and
  // member order.
  if (!masked) return body;
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

base::Result<std::unique_ptr<RequestLog>> RequestLog::open(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  struct stat info;
  // Only a regular file with group or other bits set is narrowed, so 0644 becomes 0600; the fchmod
  // result is not checked.
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
    fchmod(fd, info.st_mode & 0700);
  }
  if (fd < 0) return base::Error{"cannot open request log '" + path + "'"};
  return std::unique_ptr<RequestLog>(new RequestLog(fd));
}

RequestLog::~RequestLog() { close(fd_); }

void RequestLog::append(const LoggedRequest& request) {
  const std::string line = formatLogLine(request) + "\n";
  std::lock_guard lock(mutex_);
  std::string_view rest = line;
  while (!rest.empty()) {
    ssize_t n = write(fd_, rest.data(), rest.size());
    // An interrupted write is retried. Any other error, or a write of zero bytes, leaves the rest
    // of the line unwritten; the loop also covers short writes.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace sandbox
