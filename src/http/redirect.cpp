/*
 * Applies the redirect rules. refusedRedirect decides whether a target may be followed, and
 * redirected builds the next request from the previous one. Both compare ports through
 * effectivePort, so a default port written out and one left out count as the same.
 */
#include "http/redirect.h"

#include <string_view>

#include "base/ascii.h"
#include "http/mask.h"
#include "url/escape.h"

namespace http {

using base::equalsIgnoringCase;

namespace {

std::string effectivePort(const url::Url& u) {
  std::string port = url::port(u);
  if (!port.empty()) return port;
  return equalsIgnoringCase(u.Scheme, "https") ? "443" : "80";
}

bool isCredential(std::string_view header) {
  return equalsIgnoringCase(header, "Authorization") || equalsIgnoringCase(header, "Cookie");
}

}  // namespace

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool sameHostAndPort(const url::Url& a, const url::Url& b) {
  return equalsIgnoringCase(url::hostname(a), url::hostname(b)) && effectivePort(a) == effectivePort(b);
}

std::optional<std::string> refusedRedirect(const url::Url& from, int status, const url::Url& target) {
  const bool fromHttps = equalsIgnoringCase(from.Scheme, "https");
  const bool toHttps = equalsIgnoringCase(target.Scheme, "https");
  // Built once for both refusal messages; any password in the target's user information is
  // replaced by kMask before quoting.
  const std::string shown = url::quote(url::toStringMasked(target, kMask));
  if (status == 307 || status == 308) {
    const bool sameOrigin = fromHttps == toHttps && sameHostAndPort(from, target);
    const bool upgrade = !fromHttps && toHttps && equalsIgnoringCase(url::hostname(from), url::hostname(target));
    if (!sameOrigin && !upgrade) return "redirect to another host refused: " + shown;
  }
  // Runs for every status, so a 301 to 303 that passes the check above can still be refused here.
  if (fromHttps && !toHttps) return "redirect from https to http refused: " + shown;
  return std::nullopt;
}

Request redirected(const Request& previous, int status, url::Url target, const url::Url& origin) {
  Request next = previous;
  next.url = std::move(target);
  if (status != 307 && status != 308) {
    if (next.method != "HEAD") next.method = "GET";
    next.body.clear();
  }
  // Compared with the first request's URL, not the previous hop's. Headers copied from previous
  // are already stripped after an earlier foreign hop, so a later return to the origin host does
  // not bring them back.
  if (!sameHostAndPort(next.url, origin)) {
    std::erase_if(next.headers, [](const auto& header) { return isCredential(header.first); });
  }
  return next;
}

}  // namespace http
