#include "http/session.h"

#include "base/ascii.h"
#include "http/environment.h"
#include "http/header_check.h"
#include "http/mask.h"
#include "http/redirect.h"
#include "http/transfer.h"
#include "url/escape.h"

namespace http {

using base::asciiLower;

namespace {

constexpr int kMaxRedirects = 10;

// "PUT" -> "Put": the word that opens every failure text.
std::string operationWord(std::string_view method) {
  if (method.empty()) return "Get";
  std::string word = asciiLower(method);
  if (word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

// What libcurl is handed must be an http or https URL with a host.
base::Status checkTarget(const url::Url& u) {
  std::string scheme = asciiLower(u.Scheme);
  if (scheme != "http" && scheme != "https") {
    return base::Error{"unsupported protocol scheme " + url::quote(u.Scheme)};
  }
  if (u.Host.empty()) return base::Error{"no Host in request URL"};
  // The host goes into the URL libcurl reads as it stands. A parsed URL holds
  // a valid one; a record written by hand (a login file) may not, and a "/",
  // "?", "#" or "@" in it would send the request to another path, query or host.
  if (!url::validHost(u.Host)) return base::Error{"invalid host " + url::quote(u.Host)};
  return std::nullopt;
}

base::Status checkRequest(const Request& request) {
  if (!isToken(request.method)) return base::Error{"invalid method " + url::quote(request.method)};
  for (const auto& [name, value] : request.headers) {
    if (auto bad = checkHeader(name, value)) return bad;
  }
  if (auto bad = checkHeader("User-Agent", request.userAgent)) return bad;
  return checkTarget(request.url);
}

}  // namespace

Session::Session() = default;
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;
Session::~Session() = default;

base::Result<Response> Session::send(const Request& request) {
  const std::string operation = operationWord(request.method);
  auto failure = [&operation](const url::Url& u, const std::string& reason) {
    return base::Error{operation + " " + url::quote(url::toStringMasked(u, kMask)) + ": " + reason};
  };

  Request current = request;
  if (current.method.empty()) current.method = "GET";
  if (auto bad = checkRequest(current)) return failure(request.url, bad->message);
  if (!transfer_) {
    auto opened = Transfer::open();
    if (!opened) return failure(request.url, opened.error().message);
    transfer_ = std::make_unique<Transfer>(std::move(opened).value());
  }
  const Environment env = processEnvironment();

  for (int redirects = 0;; ++redirects) {
    auto hop = transfer_->perform(current, env);
    if (!hop) {
      const bool late = request.deadline && reached(*request.deadline);
      return failure(current.url,
                     late && !request.deadlineReason.empty() ? request.deadlineReason : hop.error().message);
    }
    if (!isRedirect(hop.value().status) || hop.value().location.empty()) {
      return Response{hop.value().status, std::move(hop.value().body), hop.value().streamed};
    }
    const std::string& location = hop.value().location;
    auto target = url::parse(location);
    if (!target) {
      return failure(current.url,
                     "failed to parse Location header " + url::quote(location) + ": " + target.error().message);
    }
    if (redirects == kMaxRedirects) {
      return failure(target.value(), "stopped after " + std::to_string(kMaxRedirects) + " redirects");
    }
    if (auto bad = checkTarget(target.value())) return failure(target.value(), bad->message);
    if (auto refused = refusedRedirect(current.url, hop.value().status, target.value())) {
      return failure(current.url, *refused);
    }
    current = redirected(current, hop.value().status, std::move(target).value(), request.url);
  }
}

}  // namespace http
