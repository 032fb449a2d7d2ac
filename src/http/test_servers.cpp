/*
 * Loopback servers for the session tests, each running its accept loop on a thread started in its
 * constructor and joined in its destructor. TestServer wraps cpp-httplib and records every request
 * with the client's port. The others work on raw sockets: RawServer answers one request per
 * connection with fixed bytes and closes it, DroppingServer keeps its first connection open for a
 * second request that it never answers, and DroppingRelay forwards its first connection to a
 * target until told to drop it. Recorded requests are guarded by a mutex and copied out by the
 * accessors.
 */
#include "http/test_servers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace http {

const TestCertificate& testCertificate() {
  // Built once per process through a function-local static; every TLS server and the SSL_CERT_FILE
  // the tests set share these files. If openssl fails, the test fails, but the paths are still
  // returned.
  static const TestCertificate made = [] {
    char pattern[] = "/tmp/px-http-test-XXXXXX";
    TestCertificate c;
    c.directory = mkdtemp(pattern);
    c.cert = c.directory + "/cert.pem";
    c.key = c.directory + "/key.pem";
    // The subject alternative names cover the loopback addresses and localhost, so a client that
    // checks the host accepts the certificate; openssl's stderr is discarded.
    const std::string command =
        "/usr/bin/openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + c.key +
        " -out " + c.cert + " -days 2 -subj /CN=127.0.0.1 -addext " +
        "subjectAltName=IP:127.0.0.1,IP:127.0.0.2,DNS:localhost 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return c;
  }();
  return made;
}

TestServer::TestServer(Handler handler, std::string host, Tls tls)
    : handler_(std::move(handler)),
      host_(std::move(host)),
      scheme_(tls == Tls::kOn ? "https" : "http"),
      server_(tls == Tls::kOn
                  ? std::make_unique<httplib::SSLServer>(testCertificate().cert.c_str(), testCertificate().key.c_str())
                  : std::make_unique<httplib::Server>()) {
  // Each request is recorded before the handler runs, and the lock is released first, so the
  // handler never runs under the mutex; remote_port lets tests tell connections apart.
  auto record = [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      seen_.push_back({req.method, req.target, req.body, req.headers, req.remote_port});
    }
    handler_(req, res);
  };
  // Only these four methods are routed to the recorder.
  server_->Get(".*", record).Post(".*", record).Put(".*", record).Delete(".*", record);
  // Binding before the thread starts makes port_ valid as soon as the constructor returns.
  port_ = server_->bind_to_any_port(host_);
  EXPECT_GT(port_, 0) << host_;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() does nothing until the accept loop runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
  server_->stop();
  thread_.join();
}

std::string TestServer::base() const {
  const bool v6 = host_.find(':') != std::string::npos;
  return scheme_ + "://" + (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

std::vector<Seen> TestServer::seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

int loopbackListener(int& port) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port 0 in the zeroed address lets the kernel pick a free port; getsockname reads it back.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(listen(listener, 8), 0);
  EXPECT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  port = ntohs(address.sin_port);
  return listener;
}

std::string readRawRequest(int connection) {
  std::string data;
  char buffer[65536];
  std::size_t wanted = std::string::npos;
  // Reads until the head is complete, then until the declared body has arrived; a closed or failed
  // recv ends the loop with what has come. Example: a head ending at offset 40 with Content-Length
  // 4 gives wanted = 40 + 4 + 4 = 48.
  while (wanted == std::string::npos || data.size() < wanted) {
    ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    data.append(buffer, static_cast<std::size_t>(got));
    std::size_t end = data.find("\r\n\r\n");
    if (wanted == std::string::npos && end != std::string::npos) {
      // Only a Content-Length found before the head's end counts; at + 18 skips the line break and
      // the header name to the digits. The match is case-sensitive.
      std::size_t at = data.find("\r\nContent-Length: ");
      std::size_t bodySize = at < end ? std::stoul(data.substr(at + 18)) : 0;
      wanted = end + 4 + bodySize;
    }
  }
  return data;
}

RawServer::RawServer(std::string response) : response_(std::move(response)) {
  listener_ = loopbackListener(port_);
  thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
  // shutdown makes the blocked accept fail, which ends serve(); the listener is closed only after
  // the join.
  shutdown(listener_, SHUT_RDWR);
  thread_.join();
  close(listener_);
}

std::vector<std::string> RawServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void RawServer::serve() {
  for (;;) {
    int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    std::string request = readRawRequest(connection);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    ::send(connection, response_.data(), response_.size(), MSG_NOSIGNAL);
    close(connection);
    // Counted after close, so a test that waits on closed() knows the previous connection is gone
    // before it sends again.
    ++closed_;
  }
}

DroppingServer::DroppingServer() {
  listener_ = loopbackListener(port_);
  thread_ = std::thread([this] { serve(); });
}

DroppingServer::~DroppingServer() {
  shutdown(listener_, SHUT_RDWR);
  thread_.join();
  close(listener_);
}

std::vector<std::pair<int, std::string>> DroppingServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void DroppingServer::serve() {
  for (int index = 0;; ++index) {
    int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    record(index, readRawRequest(connection));
    // On connection 0 the first request is answered, then a second one is read on the same kept
    // connection, recorded and left unanswered when the connection closes.
    if (index == 0) {
      answer(connection, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfirst");
      record(index, readRawRequest(connection));
    } else {
      // "Connection: close" tells the client not to keep this connection.
      answer(connection, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nagain");
    }
    close(connection);
  }
}

void DroppingServer::answer(int connection, std::string_view bytes) {
  ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

void DroppingServer::record(int index, const std::string& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the request line is kept; an empty read, from a client that closed without sending, is
  // not recorded.
  if (!request.empty()) requests_.emplace_back(index, request.substr(0, request.find("\r\n")));
}

DroppingRelay::DroppingRelay(int targetPort) : target_(targetPort) {
  listener_ = loopbackListener(port_);
  thread_ = std::thread([this] { serve(); });
}

DroppingRelay::~DroppingRelay() {
  // Set before shutdown, so that pump, which polls every 50 ms, sees it and returns, letting serve
  // end.
  stopping_ = true;
  shutdown(listener_, SHUT_RDWR);
  thread_.join();
  close(listener_);
  for (int fd : held_) close(fd);
}

void DroppingRelay::serve() {
  // Only the first connection is relayed; once it ends, each later connection is accepted and held
  // silent until the destructor closes it.
  int client = accept(listener_, nullptr, nullptr);
  if (client < 0) return;
  int upstream = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(target_));
  if (connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) pump(client, upstream);
  close(client);
  close(upstream);
  for (;;) {
    int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    held_.push_back(connection);
  }
}

void DroppingRelay::pump(int client, int upstream) {
  pollfd ends[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
  char buffer[65536];
  while (!stopping_) {
    if (poll(ends, 2, 50) < 0) return;
    for (int from = 0; from < 2; ++from) {
      if (ends[from].revents == 0) continue;
      // Once drop_ is set, the client's next bytes end the pump unforwarded and serve closes both
      // sockets, so that request never gets an answer.
      if (from == 0 && drop_) return;
      ssize_t got = recv(ends[from].fd, buffer, sizeof buffer, 0);
      // A closed end or a failed read on either side ends the relay.
      if (got <= 0) return;
      ::send(ends[1 - from].fd, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL);
    }
  }
}

}  // namespace http
