// The request that follows a redirect answer.
#pragma once

#include <optional>
#include <string>

#include "http/request.h"
#include "url/url.h"

namespace http {

// Whether status sends the client to the answer's Location (301, 302, 303,
// 307, 308).
bool isRedirect(int status);

// Whether a and b name the same host (ignoring case) and the same port, the
// scheme's default port standing in for a missing one.
bool sameHostAndPort(const url::Url& a, const url::Url& b);

// Why the redirect from `from` to `target` with `status` is not followed, or
// nothing when it may be. A redirect from https to plain http never is (the
// token would travel in clear). A 307 or 308 repeats the body (the password of
// a token request) and so is followed only within one origin (scheme, host,
// port), or from http to https on the same host. The reason shows the target
// with any password of its user information masked.
std::optional<std::string> refusedRedirect(const url::Url& from, int status, const url::Url& target);

// The request that follows `previous` to `target` after a redirect status:
// 301, 302 and 303 repeat it as GET (HEAD stays HEAD) without body; 307 and
// 308 repeat method and body. Authorization and Cookie headers go only to
// the host and port of `origin`, the first request of the exchange; once
// dropped they stay dropped.
Request redirected(const Request& previous, int status, url::Url target, const url::Url& origin);

}  // namespace http
