/*
 * Reads the deploy words into project, package, target and items, splits the target into three
 * names, and sends one deployment request whose path escapes each name. runDeploy checks the word
 * shape, then the target, then the project name, so each fault is reported before any request goes
 * out.
 */
#include "commands/deploy.h"

#include "commands/context.h"
#include "commands/messages.h"
#include "commands/page.h"
#include "commands/request.h"
#include "session/operations.h"
#include "url/escape.h"

namespace commands {

bool isDictionaryArg(std::string_view arg) {
  std::size_t eq = arg.find('=');
  // Exactly one '=' is allowed, so "@@K@@=a=b" is not an item, because a second '=' follows the
  // first.
  if (eq == std::string_view::npos || arg.find('=', eq + 1) != std::string_view::npos) return false;
  std::string_view key = arg.substr(0, eq);
  // The leading and trailing "@@" may overlap: a key of "@@" or "@@@" passes.
  return key.size() >= 2 && key.substr(0, 2) == "@@" && key.substr(key.size() - 2) == "@@";
}

std::optional<DeployArguments> parseArguments(const cli::Args& args) {
  // The first two words must be plain, so an item can never be taken as the project or the target.
  if (args.size() < 2 || isDictionaryArg(args[0]) || isDictionaryArg(args[1])) return std::nullopt;
  DeployArguments parsed{args[0], "", args[1], {}};
  if (args.size() == 2) return parsed;
  std::size_t next = 2;
  // A third plain word makes the second word the package and the third the target. Otherwise the
  // package stays empty and items start at the third word: "proj 2.0 @@K@@=v" reads 2.0 as the
  // target.
  if (!isDictionaryArg(args[2])) {
    parsed.package = args[1];
    parsed.target = args[2];
    next = 3;
  }
  for (; next < args.size(); ++next) {
    // Any plain word after the target, or after the items begin, fails the whole parse.
    if (!isDictionaryArg(args[next])) return std::nullopt;
    parsed.items.push_back(args[next]);
  }
  return parsed;
}

std::optional<std::array<std::string, 3>> splitTarget(std::string_view target) {
  std::size_t first = target.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = target.find('.', first + 1);
  // Only the count of dots matters: parts may be empty, and a third dot rejects the target.
  if (second == std::string_view::npos || target.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  return std::array<std::string, 3>{std::string(target.substr(0, first)),
                                    std::string(target.substr(first + 1, second - first - 1)),
                                    std::string(target.substr(second + 1))};
}

std::string deploymentPath(std::string_view projectSegment, const DeployArguments& arguments,
                           const std::array<std::string, 3>& target) {
  auto segment = [](const std::string& name) { return url::escape(name, url::Part::Segment); };
  auto value = [](const std::string& text) { return url::escape(text, url::Part::QueryValue); };
  const std::string segments[] = {std::string(projectSegment), segment(target[0]), segment(target[1]),
                                  segment(target[2])};
  std::string query = "packageName=" + value(arguments.package);
  for (const std::string& item : arguments.items) query.append("&dictionaryItem=").append(value(item));
  return session::operationPath(session::kDeploy, segments, query);
}

int runDeploy(Context& context, const cli::Args& args) {
  const std::optional<DeployArguments> arguments = parseArguments(args);
  if (!arguments) return context.fail({FailureKind::kUsage, context.usageText()});
  if (context.transport.debug) {
    context.presenter().traceNote(messages::deploying(arguments->project, arguments->target, arguments->package));
  }
  auto target = splitTarget(arguments->target);
  if (!target) return context.fail({FailureKind::kMalformedTarget, "", "", 0, arguments->target});
  auto project = pathSegment(arguments->project);
  if (!project) return context.fail(invalidName("project", arguments->project));
  auto page = requestPage(context, session::kDeploy, deploymentPath(*project, *arguments, *target),
                          PageOutcome::Kind::kDeployment);
  if (!page) return 1;
  page->target = arguments->target;
  for (const session::Item& item : page->items) {
    // A reason containing "No entity found" marks the target as not found, which the JSON page
    // writes as targetFound false.
    if (item.value.find("No entity found") != std::string::npos) page->targetFound = false;
  }
  return presentPage(context, *page);
}

}  // namespace commands
