/*
 * Carries out one exchange with the server. It builds the request below the /ws/ root of the
 * session's URL, sets its headers and the earlier of the run deadline and the exchange limit. It
 * sends the request through the kept http::Session and folds the answer or the error into a
 * CallResult. With debug on, each step is written to traceStream as a [DEBUG] line, with the
 * token, any password and secret bodies masked.
 */
#include "session/transport.h"

#include <algorithm>

#include "http/header_check.h"
#include "http/mask.h"

#ifndef PX_VERSION
// Without a version given at build time, the user agent reads "px/0".
#define PX_VERSION "0"
#endif

namespace session {

using http::kMask;

std::string serverText(const StoredSession& session) {
  return session.url ? url::shownMasked(*session.url, kMask) : "<nil>";
}

namespace {

using Clock = std::chrono::steady_clock;

// The failure shape: an empty body, status -1 and the error.
CallResult failure(base::Error error) { return CallResult{"", -1, std::move(error)}; }

// "30 s", "2.5 s", "0.001 s".
std::string seconds(std::chrono::milliseconds limit) {
  std::string text = std::to_string(limit.count() / 1000);
  if (const auto rest = limit.count() % 1000; rest != 0) {
    // For 2500 ms: "2", then the rest is 500; 1500 becomes "500" after its first character, and
    // trimming zeros gives "5", so "2.5 s". For 1 ms: "0" and "001", so "0.001 s".
    std::string fraction = std::to_string(1000 + rest).substr(1);
    while (fraction.back() == '0') fraction.pop_back();
    text += "." + fraction;
  }
  return text + " s";
}

// The header set as "map[Name:[value] ...]", sorted by name, with the
// Authorization value masked.
std::string traceHeaders(std::vector<std::pair<std::string, std::string>> headers) {
  // Sorts a copy taken by value, ordering by name and then value, so the request keeps its own
  // order.
  std::sort(headers.begin(), headers.end());
  std::string out = "map[";
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (i > 0) out += " ";
    const auto& [name, value] = headers[i];
    out += name + ":[" + (name == "Authorization" ? std::string(kMask) : value) + "]";
  }
  return out + "]";
}

}  // namespace

CallResult Transport::exchange(const StoredSession& session, std::string_view method, std::string_view relUrl,
                               const SecretBody* body, std::string_view contentType, http::BodyStream* stream) {
  // Without a URL the exchange fails before any request is built or traced.
  if (!session.url) return failure({"no server URL"});
  const url::Url& baseUrl = *session.url;
  const auto trace = [this](std::string_view what, std::string_view value) {
    if (!debug) return;
    const std::string line = "[DEBUG] " + std::string(what) + " = " + std::string(value) + "\n";
    std::fwrite(line.data(), 1, line.size(), traceStream);
  };

  // The base URL's escaped path, then "/ws/", then relUrl. A base path "/P" with "server/list"
  // gives "/P/ws/server/list".
  auto reference = url::parsePathReference(url::escapedPath(baseUrl) + "/ws/" + std::string(relUrl));
  if (!reference) return failure(reference.error());

  http::Request request;
  request.method = std::string(method);
  request.url = url::resolveOnServer(baseUrl, reference.value());
  // With no body the literal text "null" is sent.
  request.body = body ? body->text : "null";
  trace("Request body", body ? body->traced : request.body);

  // A method is an HTTP token: letters, digits and a few symbols.
  if (!http::isToken(method)) return failure({"invalid method \"" + request.method + "\""});
  // An empty content type falls back to text/plain.
  request.headers = {{"Content-Type", contentType.empty() ? "text/plain" : std::string(contentType)},
                     {"Authorization", session.token}};
  request.userAgent = "px/" PX_VERSION;
  request.deadline = deadline;
  std::optional<Clock::time_point> limitEnd;
  if (exchangeLimit) {
    limitEnd = Clock::now() + *exchangeLimit;
    // The limit replaces the run deadline only when it ends sooner. With 30 s of limit and the
    // deadline 10 s away, the deadline stays and no reason is set.
    if (!deadline || *limitEnd < *deadline) {
      request.deadline = limitEnd;
      request.deadlineReason = "no answer within " + seconds(*exchangeLimit);
    }
  }
  // In debug mode no stream is given, so the body comes back in the result for the trace.
  if (!debug) request.stream = stream;
  trace("Request URL", url::shownMasked(request.url, kMask));
  trace("Request method", request.method);
  trace("Request header", traceHeaders(request.headers));
  trace("Authentication token", kMask);

  auto response = sender_.send(request);
  if (!response) {
    // The client's text shows any password of the URL masked.
    trace("Request error", response.error().message);
    CallResult failed = failure(response.error());
    // timedOut is set only once the limit's own end has passed. A failure caused by an earlier run
    // deadline leaves it false.
    failed.timedOut = limitEnd && http::reached(*limitEnd);
    return failed;
  }
  trace("Response code", std::to_string(response.value().status));
  // The answer to a secret body is traced as the mask, since it holds a new secret.
  trace("Response body", body ? std::string_view(kMask) : response.value().body);
  // Any status counts as success here, so the error stays empty; judging the status is left to the
  // caller, as accepts does.
  return CallResult{std::move(response.value().body), response.value().status, std::nullopt, response.value().streamed};
}

}  // namespace session
