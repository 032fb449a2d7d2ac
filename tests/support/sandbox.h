// Starts px-sandbox for a test: on 127.0.0.1 with a free port and a request
// log in a temporary folder; stopped (SIGTERM) when the object goes away.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/process.h"

namespace testsupport {

class Sandbox {
 public:
  // `extraArgs` follow "--port 0 --request-log <file>" and may override them.
  // `extraEnv` is added to the base environment (for PX_SANDBOX_PASSWORD).
  explicit Sandbox(std::vector<std::string> extraArgs = {}, std::map<std::string, std::string> extraEnv = {});
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // True from a good start line until stop(); false when the sandbox did not
  // print its start line in time.
  bool running() const { return port_ > 0 && process_ && process_->running(); }
  // The start line as printed, or empty when none came.
  const std::string& startLine() const { return startLine_; }
  const std::string& url() const { return url_; }  // e.g. http://127.0.0.1:41234/Halvorin
  int port() const { return port_; }
  std::string requestLogPath() const;
  // The lines of the request log so far, one request each, empty lines left
  // out; and the same requests parsed.
  std::vector<std::string> requestLines() const;
  std::vector<nlohmann::json> requests() const;
  // Sends SIGTERM and gives the exit status; later calls give -1.
  int stop();

 private:
  TempDir dir_;
  std::unique_ptr<BackgroundProcess> process_;
  std::string startLine_;
  std::string url_;
  int port_ = 0;
};

// Path of the built px-sandbox.
std::string sandboxBinary();

}  // namespace testsupport
