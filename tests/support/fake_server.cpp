#include "support/fake_server.h"

#include <chrono>

namespace testsupport {

FakeServer::FakeServer() {
  // A request takes its slot when it arrives and is recorded there (with its
  // body) once answered: answers may be logged out of order (a client's next
  // request can arrive, on another connection, before the server's thread
  // logs the previous answer), the arrivals are not. requests() waits for the
  // ones in between.
  server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    std::lock_guard<std::mutex> lock(mutex_);
    slots_[&req] = requests_.size();
    requests_.emplace_back();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
    RecordedRequest r;
    r.method = req.method;
    std::string target = req.target;
    std::size_t q = target.find('?');
    r.path = target.substr(0, q);
    r.query = q == std::string::npos ? "" : target.substr(q + 1);
    r.headers = req.headers;
    r.body = req.body;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto slot = slots_.find(&req);
    if (slot == slots_.end()) {
      requests_.push_back(std::move(r));  // answered before routing (a malformed request)
    } else {
      requests_[slot->second] = std::move(r);
      slots_.erase(slot);
    }
    answered_.notify_all();
  });
}

FakeServer::~FakeServer() {
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

bool FakeServer::start() {
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  for (int i = 0; i < 5000 && !server_.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::string FakeServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> FakeServer::requests() {
  std::unique_lock<std::mutex> lock(mutex_);
  answered_.wait_for(lock, std::chrono::seconds(10), [this] { return slots_.empty(); });
  return requests_;
}

}  // namespace testsupport
