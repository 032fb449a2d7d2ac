#include "request_log.h"

#include <nlohmann/json.hpp>

namespace sandbox {

std::string formatLogLine(const LoggedRequest& request) {
  nlohmann::ordered_json headers = nlohmann::ordered_json::object();
  for (const auto& [name, value] : request.headers) {
    auto it = headers.find(name);
    if (it == headers.end()) {
      headers[name] = value;
    } else {
      *it = it->get<std::string>() + ", " + value;
    }
  }
  nlohmann::ordered_json line = {{"method", request.method}, {"path", request.path},
                                 {"query", request.query},   {"headers", headers},
                                 {"body", request.body},     {"status", request.status},
                                 {"segments", request.segments},
                                 {"parameters", request.parameters}};
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

base::Result<std::unique_ptr<RequestLog>> RequestLog::open(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return base::Error{"cannot open request log '" + path + "'"};
  return std::unique_ptr<RequestLog>(new RequestLog(std::move(out)));
}

void RequestLog::append(const LoggedRequest& request) {
  std::string line = formatLogLine(request) + "\n";
  std::lock_guard lock(mutex_);
  out_ << line;
  out_.flush();
}

}  // namespace sandbox
