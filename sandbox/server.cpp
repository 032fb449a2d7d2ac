#include "server.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

#include "connection_shutdown.h"
#include "query.h"

namespace sandbox {
namespace {

// Headers the HTTP library adds to each request itself; not received.
bool addedByLibrary(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// A request that carries no body at all: neither a length nor chunks.
bool hasNoBody(const httplib::Request& req) {
  return !req.has_header("Content-Length") && !req.has_header("Transfer-Encoding");
}

// The request that carries the password, however its path is escaped.
bool isTokenRequest(const httplib::Request& req, const RequestTarget& target) {
  std::vector<std::string> s = pathSegments(target.path);
  return req.method == "POST" && s.size() >= 3 && s[s.size() - 3] == "user" && s[s.size() - 2] == "create" &&
         s.back() == "token";
}

LoggedRequest logEntry(const httplib::Request& req, int status) {
  RequestTarget target = splitRequestTarget(req.target);
  std::string body = maskCredentials(req.body, isTokenRequest(req, target));
  LoggedRequest entry{req.method, target.path, target.query, {}, std::move(body), status};
  entry.segments = pathSegments(target.path);
  entry.parameters = queryParameters(target.query);
  for (const auto& [name, value] : req.headers) {
    if (!addedByLibrary(name)) entry.headers.emplace_back(name, value);
  }
  return entry;
}

}  // namespace

base::Status serve(Routes& routes, RequestLog* log, int port, const std::string& basePath) {
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  httplib::Server server;
  // Idle keep-alive connections hold a worker; keep that short so that a
  // stop does not wait long for them.
  server.set_keep_alive_timeout(1);
  // The library's default also sets SO_REUSEPORT, which would let a second
  // sandbox listen on the same port and take some of the requests.
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  auto handler = [&](const httplib::Request& req, httplib::Response& res) {
    HttpResponse answer = routes.handle({req.method, req.target, req.get_header_value("Authorization"), req.body});
    if (log) log->append(logEntry(req, answer.status));
    res.status = answer.status;
    res.set_content(answer.body, answer.contentType);
  };
  // The library refuses a POST or PUT that announces no body length; such a
  // request has an empty body, so answer it before the library looks for one.
  server.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (!hasNoBody(req)) return httplib::Server::HandlerResponse::Unhandled;
    handler(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  const std::string any = R"([\s\S]*)";
  server.Get(any, handler);
  server.Post(any, handler);
  server.Put(any, handler);
  server.Delete(any, handler);
  server.Patch(any, handler);
  server.Options(any, handler);

  const std::string host = "127.0.0.1";
  errno = 0;
  int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    // The library closes the socket after a failed bind or listen, which leaves errno as
    // those set it.
    const int reason = errno;
    return base::Error{"cannot listen on " + host + " port " + std::to_string(port) +
                       (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string())};
  }
  std::cout << "px-sandbox listening on http://" << host << ":" << bound << basePath << std::endl;

  std::atomic<bool> listenEnded = false;
  std::thread stopper([&] {
    int signalNumber = 0;
    sigwait(&stopSignals, &signalNumber);
    // stop() only acts on a running server: wait until listening started.
    while (!listenEnded && !server.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!listenEnded) server.stop();
    stopReadingConnections();
  });
  bool clean = server.listen_after_bind();
  listenEnded = true;
  // When listening ended on its own, wake the stopper from its wait.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  if (!clean) return base::Error{"serving on " + host + " port " + std::to_string(bound) + " failed"};
  return std::nullopt;
}

}  // namespace sandbox
