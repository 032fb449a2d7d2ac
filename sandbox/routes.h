// Dispatch of one HTTP request to the operation its method and path name,
// with the token check. Independent of the HTTP library; safe to call from
// several threads at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "fixture.h"
#include "token_store.h"

namespace sandbox {

struct Account {
  std::string username;
  std::string password;
};

struct HttpRequest {
  std::string method;
  std::string target;         // path and query as sent
  std::string authorization;  // value of the Authorization header
  std::string body;
};

struct HttpResponse {
  int status = 200;
  std::string contentType;
  std::string body;
};

class Routes {
 public:
  Routes(Fixture fixture, Account account, std::string basePath);
  HttpResponse handle(const HttpRequest& request);

 private:
  HttpResponse createToken(const std::string& body);

  const Fixture fixture_;
  const Account account_;
  const std::string servicePrefix_;  // base path + "/ws/"
  TokenStore tokens_;
  std::atomic<int64_t> nextJobId_{4711};
};

}  // namespace sandbox
