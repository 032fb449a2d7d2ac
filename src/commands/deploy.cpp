#include "commands/deploy.h"

#include "commands/context.h"
#include "commands/messages.h"
#include "commands/page.h"
#include "url/url.h"

namespace commands {

bool isDictionaryArg(std::string_view arg) {
  std::size_t eq = arg.find('=');
  if (eq == std::string_view::npos || arg.find('=', eq + 1) != std::string_view::npos) return false;
  std::string_view key = arg.substr(0, eq);
  return key.size() >= 2 && key.substr(0, 2) == "@@" && key.substr(key.size() - 2) == "@@";
}

std::optional<DeployArguments> parseArguments(const cli::Args& args) {
  if (args.size() < 2 || isDictionaryArg(args[0]) || isDictionaryArg(args[1])) return std::nullopt;
  DeployArguments parsed{args[0], "", args[1], {}};
  if (args.size() == 2) return parsed;
  std::size_t next = 2;
  if (!isDictionaryArg(args[2])) {
    parsed.package = args[1];
    parsed.target = args[2];
    next = 3;
  }
  for (; next < args.size(); ++next) {
    if (!isDictionaryArg(args[next])) return std::nullopt;
    parsed.items.push_back(args[next]);
  }
  return parsed;
}

std::optional<std::array<std::string, 3>> splitTarget(std::string_view target) {
  std::size_t first = target.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = target.find('.', first + 1);
  if (second == std::string_view::npos || target.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  return std::array<std::string, 3>{std::string(target.substr(0, first)),
                                    std::string(target.substr(first + 1, second - first - 1)),
                                    std::string(target.substr(second + 1))};
}

// Spaces, "#" and non-ASCII bytes in the query are percent-encoded so that
// every item reaches the server as typed; all else stays as written.
std::string deploymentPath(const DeployArguments& arguments, const std::array<std::string, 3>& target) {
  std::string query = "packageName=" + arguments.package;
  for (const std::string& item : arguments.items) query += "&dictionaryItem=" + item;
  return "deployment/" + arguments.project + "/runjob/deploy/" + target[0] + "/" + target[1] + "/" +
         target[2] + "?" + url::escapeQueryUnsafe(query);
}

int runDeploy(Context& context, const cli::Args& args) {
  context.print("\n");
  const std::optional<DeployArguments> arguments = parseArguments(args);
  if (!arguments) {
    context.printUsage();
    return 1;
  }
  if (context.client.debug) {
    context.print(messages::deploying(arguments->project, arguments->target, arguments->package));
  }
  auto target = splitTarget(arguments->target);
  if (!target) {
    context.print(messages::malformedTarget(arguments->target));
    return 1;
  }
  auto page = requestPage(context, "PUT", deploymentPath(*arguments, *target));
  if (!page) return 1;

  table::Table table = context.newTable();
  if (!page->items.empty()) table.setAutoMergeCells(true);
  bool notFound = false;
  for (const session::Item& item : page->items) {
    if (item.value.find("No entity found") != std::string::npos) {
      notFound = true;
    } else {
      table.append({removeAll(item.label + ":", "Deployment Job "), item.value});
    }
  }
  if (notFound) {
    context.print(messages::unknownTarget(arguments->target));
  } else {
    context.printTable(table);
  }
  context.print("\n");
  // Nothing was deployed when the target is unknown or the server refused
  // the request: a script must see the failure.
  return notFound || page->status == 400 ? 1 : 0;
}

}  // namespace commands
