/*
 * Treats a deadline as reached 5 ms early, and runs send on a new Session made for that one
 * exchange.
 */
#include "http/request.h"

#include "http/session.h"

namespace http {

bool reached(std::chrono::steady_clock::time_point deadline) {
  constexpr auto kSlack = std::chrono::milliseconds(5);
  return std::chrono::steady_clock::now() + kSlack >= deadline;
}

base::Result<Response> send(const Request& request) { return Session().send(request); }

}  // namespace http
