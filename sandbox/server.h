// The HTTP side of px-sandbox: listens on 127.0.0.1, hands every request to
// the routes, logs it, and stops cleanly on SIGTERM or SIGINT.
#pragma once

#include <string>

#include "base/result.h"
#include "request_log.h"
#include "routes.h"

namespace sandbox {

// Binds to 127.0.0.1:`port` (0: a free port), prints the start line on
// standard output, and serves until SIGTERM or SIGINT. `log` may be null.
// Must be called before any other thread is started: it blocks the two
// signals for the whole process and waits for them on a thread of its own.
base::Status serve(Routes& routes, RequestLog* log, int port, const std::string& basePath);

}  // namespace sandbox
