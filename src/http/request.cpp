#include "http/request.h"

#include "http/session.h"

namespace http {

base::Result<Response> send(const Request& request) { return Session().send(request); }

}  // namespace http
