/*
 * Maps a request to an operation from its method and the decoded path segments found under the
 * service prefix. POST user/create/token goes to createToken, which adds a token to tokens_. Every
 * other route must match a fixed list of GET and PUT patterns: an unknown route gets 404 before
 * any token check, and a known route gets 401 without a valid token. Documents and result pages
 * are then built from the fixture and the account.
 */
#include "routes.h"

#include <nlohmann/json.hpp>

#include "documents.h"
#include "operations.h"
#include "query.h"

namespace sandbox {
namespace {

constexpr const char* kXml = "application/xml; charset=UTF-8";
constexpr const char* kXhtml = "application/xhtml+xml; charset=UTF-8";
constexpr const char* kText = "text/plain; charset=UTF-8";

HttpResponse xml(std::string body) { return {200, kXml, std::move(body)}; }
HttpResponse text(int status, std::string body) { return {status, kText, std::move(body)}; }
HttpResponse page(const PageAnswer& answer) { return {answer.status, kXhtml, renderResultPage(answer.page)}; }

// Matches path segments against a pattern in which "*" stands for any one
// segment.
bool matches(const std::vector<std::string>& segments, std::initializer_list<const char*> pattern) {
  // Lengths must agree, so "*" never takes zero or several segments: {"environment","prod","list"}
  // matches {"environment","*","list"}, but {"environment","list"} does not.
  if (segments.size() != pattern.size()) return false;
  size_t i = 0;
  for (const char* p : pattern) {
    if (std::string_view(p) != "*" && segments[i] != p) return false;
    ++i;
  }
  return true;
}

}  // namespace

Routes::Routes(Fixture fixture, Account account, std::string basePath)
    : fixture_(std::move(fixture)), account_(std::move(account)), servicePrefix_(basePath + "/ws/") {}

HttpResponse Routes::createToken(const std::string& body) {
  // The client sends its whole record; only the user name and password count.
  nlohmann::json record = nlohmann::json::parse(body, nullptr, false);
  // Returns nullopt unless the body is an object with a string member under key. A nullopt never
  // equals the account's string, so a missing or non-string member fails the check.
  auto field = [&](const char* key) -> std::optional<std::string> {
    if (!record.is_object() || !record.contains(key) || !record[key].is_string()) return std::nullopt;
    return record[key].get<std::string>();
  };
  if (field("param1") != account_.username || field("param2") != account_.password) {
    return text(401, "invalid credentials");
  }
  return text(200, tokens_.issue());
}

HttpResponse Routes::handle(const HttpRequest& request) {
  const HttpResponse notFound = text(404, "not found");
  RequestTarget target = splitRequestTarget(request.target);
  // The prefix is compared on the raw, still escaped path. With base "/px", the target
  // "/px/ws/group/list?x" leaves "group/list", which gives {"group","list"}. A trailing slash adds
  // an empty segment, which matches no pattern.
  if (!target.path.starts_with(servicePrefix_)) return notFound;
  std::vector<std::string> s = pathSegments(std::string_view(target.path).substr(servicePrefix_.size()));
  const std::string& method = request.method;

  if (method == "POST" && matches(s, {"user", "create", "token"})) return createToken(request.body);

  const bool isGet = method == "GET";
  const bool isPut = method == "PUT";
  const bool known = (isGet && (matches(s, {"group", "list"}) || matches(s, {"server", "list"}) ||
                                matches(s, {"project", "list"}) || matches(s, {"deployment", "jobPlan", "list"}) ||
                                matches(s, {"environment", "*", "list"}) || matches(s, {"project", "*", "list"}))) ||
                     (isPut && (matches(s, {"deployment", "*", "runjob", "deploy", "*", "*", "*"}) ||
                                matches(s, {"deployment", "jobPlan", "run", "*"})));
  if (!known) return notFound;
  if (!tokens_.valid(request.authorization)) return text(401, "missing or invalid session token");

  if (isGet) {
    if (matches(s, {"group", "list"})) return xml(groupsDocument(account_.username));
    if (matches(s, {"server", "list"})) return xml(serversDocument(fixture_));
    if (matches(s, {"project", "list"})) return xml(projectsDocument(fixture_));
    if (matches(s, {"deployment", "jobPlan", "list"})) return xml(jobPlansDocument(fixture_));
    if (s[0] == "environment") return xml(environmentsDocument(findServer(fixture_, s[1])));
    return page(targetsAnswer(fixture_, s[1]));
  }
  // A job plan run has four segments, a deployment seven.
  if (s.size() == 4) return page(jobPlanRunAnswer(fixture_, s[3], account_.username));
  // Seven segments: s[1] fills the first member, and s[4], s[5] and s[6] fill the second in order.
  // Only the first packageName parameter counts, while every dictionaryItem is kept, in order.
  DeployRequest deploy{s[1], {s[4], s[5], s[6]}, std::nullopt, {}, account_.username};
  for (auto& [name, value] : queryParameters(target.query)) {
    if (name == "packageName" && !deploy.packageName) deploy.packageName = value;
    if (name == "dictionaryItem") deploy.dictionaryItems.push_back(value);
  }
  return page(deployAnswer(fixture_, deploy, nextJobId_));
}

}  // namespace sandbox
