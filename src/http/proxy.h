// Choice of the proxy for a request from the proxy variables.
#pragma once

#include <string>

#include "http/environment.h"
#include "url/url.h"

namespace http {

// The proxy URL for a request to u, "" for a direct connection.
//
// http URLs take HTTP_PROXY or http_proxy, https URLs HTTPS_PROXY or
// https_proxy (the first non-empty one); a value without "://" is an http
// proxy. NO_PROXY or no_proxy lists, comma-separated, the destinations
// reached directly: "*" (all), host names ("example.com" matches itself and
// its sub-domains, ".example.com" and "*.example.com" only the sub-domains),
// IP addresses, CIDR ranges, each optionally with ":port" (bracketed for
// IPv6). Hosts on this machine (isThisMachine) are always reached directly.
std::string proxyFor(const url::Url& u, const Environment& env);

}  // namespace http
