/*
 * Starts px-sandbox on a port of its own choice and a request log in a TempDir, then reads its
 * first output line to learn the URL and port. dir_ is declared before process_, so the folder
 * exists before the process starts and is removed only after it is gone.
 */
#include "support/sandbox.h"

#include <sstream>
#include <string_view>

namespace testsupport {
namespace {

constexpr std::string_view kPrefix = "px-sandbox listening on ";
constexpr std::string_view kHost = "http://127.0.0.1:";

// The port of a start line's URL, or 0 when the line is not a start line.
int portOf(const std::string& url) {
  if (url.rfind(kHost, 0) != 0) return 0;
  int port = 0;
  size_t i = kHost.size();
  for (; i < url.size() && url[i] >= '0' && url[i] <= '9' && port <= 65535; ++i) {
    port = port * 10 + (url[i] - '0');
  }
  bool endsWell = i == url.size() || url[i] == '/';
  return endsWell && port <= 65535 ? port : 0;
}

}  // namespace

std::string sandboxBinary() { return PX_SANDBOX_BINARY; }

Sandbox::Sandbox(std::vector<std::string> extraArgs, std::map<std::string, std::string> extraEnv) {
  // "--port 0" lets px-sandbox pick a free port and report it on its start line.
  std::vector<std::string> argv = {sandboxBinary(), "--port", "0", "--request-log", requestLogPath()};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  ProcessOptions options;
  options.env = baseEnvironment(dir_.path());
  for (auto& [name, value] : extraEnv) options.env[name] = value;
  process_ = std::make_unique<BackgroundProcess>(argv, options);
  if (!process_->running()) return;
  // Generous: a sanitizer build on a busy machine starts slowly.
  auto line = process_->readLine(60);
  if (!line) return;
  startLine_ = *line;
  // A line without the prefix leaves port_ at 0, so running() reports false.
  if (startLine_.rfind(kPrefix, 0) != 0) return;
  url_ = startLine_.substr(kPrefix.size());
  port_ = portOf(url_);
  if (port_ == 0) url_.clear();
}

Sandbox::~Sandbox() { stop(); }

int Sandbox::stop() {
  if (!process_ || !process_->running()) return -1;
  return process_->stop();
}

std::string Sandbox::requestLogPath() const { return dir_.path() + "/requests.jsonl"; }

std::vector<std::string> Sandbox::requestLines() const {
  std::vector<std::string> lines;
  std::istringstream in(readFile(requestLogPath()));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::vector<nlohmann::json> Sandbox::requests() const {
  std::vector<nlohmann::json> parsed;
  // nlohmann::json::parse throws on a line that is not valid JSON.
  for (const std::string& line : requestLines()) parsed.push_back(nlohmann::json::parse(line));
  return parsed;
}

}  // namespace testsupport
