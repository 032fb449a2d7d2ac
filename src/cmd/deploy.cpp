/*
 * Runs the `deploy` command: it reads the project, an optional package, the target and any
 * dictionary arguments, then checks that the target has the form
 * SERVER.INSTALLATION.CONFIGURATION. It then sends a PUT to the deployment path built from these
 * and prints the items of the answer's result page as a label and value table. parseArguments
 * fills the globals projectName, targetName and deployPackage, which deploymentPath and the
 * messages read later, so it must run first. The exit status is 1 for bad arguments, a malformed
 * or unknown target, a failed request or a 400 answer.
 */
#include "cmd/deploy.h"

#include "cmd/commands.h"
#include "cmd/output.h"
#include "cmd/page.h"
#include "cmd/reactions.h"
#include "cmd/request.h"
#include "cmd/root.h"
#include "url/escape.h"

namespace cmd {

// Set by parseArguments to args[1] or, in the form with a package, to args[2].
std::string targetName;
// Set only when a package argument is given; otherwise it stays as it is and is still sent as
// packageName.
std::string deployPackage;

// True only when the argument has exactly one '=' and the key before it both starts and ends with
// "@@". "@@K@@=v" passes, and so does "@@=v", because its two-character key is its own prefix and
// suffix; "@@K@@=a=b" and "K=v" fail.
bool isDictionaryArg(std::string_view arg) {
  std::size_t eq = arg.find('=');
  if (eq == std::string_view::npos || arg.find('=', eq + 1) != std::string_view::npos) return false;
  std::string_view key = arg.substr(0, eq);
  return key.size() >= 2 && key.substr(0, 2) == "@@" && key.substr(key.size() - 2) == "@@";
}

// The first two arguments must be plain. A plain third argument means the form with a package:
// ["p","pkg","s.i.c","@@K@@=v"] gives project p, package pkg, target s.i.c and one item.
// ["p","s.i.c","@@K@@=v"] gives no package. Every argument after these must be a dictionary item,
// so four plain arguments fail.
bool parseArguments(const cli::Args& args, std::vector<std::string>& items) {
  items.clear();
  if (args.size() < 2 || isDictionaryArg(args[0]) || isDictionaryArg(args[1])) return false;
  projectName = args[0];
  targetName = args[1];
  if (args.size() == 2) return true;
  std::size_t next = 2;
  // A plain third argument moves args[1] from target to package.
  if (!isDictionaryArg(args[2])) {
    deployPackage = args[1];
    targetName = args[2];
    next = 3;
  }
  for (; next < args.size(); ++next) {
    if (!isDictionaryArg(args[next])) return false;
    items.push_back(args[next]);
  }
  return true;
}

// Accepts exactly two dots, and the parts may be empty. "srv.inst.cfg" gives {srv, inst, cfg},
// "a..b" gives {a, "", b}, and both "a.b" and "a.b.c.d" give nullopt.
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

// `projectSegment` is appended as it is, because runDeploy passes it already escaped by
// pathSegment. The three target parts are escaped as path segments, and the package and each item
// as query values. For example, project p, target {s,i,c} and package k give
// "deployment/p/runjob/deploy/s/i/c?packageName=k", followed by one "&dictionaryItem=" per item in
// the order given.
std::string deploymentPath(std::string_view projectSegment, const std::array<std::string, 3>& target,
                           const std::vector<std::string>& items) {
  auto segment = [](const std::string& name) { return url::escape(name, url::Part::Segment); };
  auto value = [](const std::string& text) { return url::escape(text, url::Part::QueryValue); };
  std::string path = "deployment/";
  path.append(projectSegment).append("/runjob/deploy/");
  path.append(segment(target[0])).append("/").append(segment(target[1])).append("/");
  path.append(segment(target[2])).append("?packageName=").append(value(deployPackage));
  for (const std::string& item : items) path.append("&dictionaryItem=").append(value(item));
  return path;
}

namespace {

void printInvalidTarget() {
  print("Invalid target name '" + targetName +
        "'\nThe target name has to include the server, the\ninstallation and the configuration "
        "names:\n    e.g. SERVER.INSTALLATION.CONFIGURATION\n\n");
}

int runDeploy(cli::Command& command, const cli::Args& args) {
  print("\n");
  std::vector<std::string> items;
  if (!parseArguments(args, items)) {
    command.printUsage();
    return 1;
  }
  if (debug) {
    print("[DEBUG] Deploying '" + projectName + "' to '" + targetName + "' with package '" +
          deployPackage + "'...\n");
  }
  auto target = splitTarget(targetName);
  if (!target) {
    printInvalidTarget();
    return 1;
  }
  auto project = pathSegment(projectName);
  if (!project) return invalidName("project", projectName);
  // requestPage accepts both 200 and 400, so a refused deployment still has its page shown here.
  auto page = requestPage("PUT", deploymentPath(*project, *target, items));
  if (!page) return 1;

  table::Table table = newTable();
  if (!page->items.empty()) table.setAutoMergeCells(true);
  bool notFound = false;
  for (const Item& item : page->items) {
    // An item whose value contains "No entity found" is not shown as a row; it marks the target as
    // unknown and selects the message below.
    if (item.value.find("No entity found") != std::string::npos) {
      notFound = true;
    } else {
      // The label "Deployment Job Status" becomes "Status:".
      table.append({removeAll(item.label + ":", "Deployment Job "), item.value});
    }
  }
  if (notFound) {
    print("Invalid target name '" + targetName +
          "'\nPlease check the server and the installation names.\n");
  } else {
    printTable(table);
  }
  print("\n");
  // Nothing was deployed when the target is unknown or the server refused
  // the request: a script must see the failure.
  return notFound || page->status == 400 ? 1 : 0;
}

}  // namespace

// The first text is the usage line that printUsage shows when parseArguments rejects the
// arguments.
cli::Command deployCmd(
    "deploy PROJECT_NAME [PACKAGE_NAME] TARGET_NAME [@@DICTIONARY_KEY@@=DICTIONARY_VALUE ...]",
    "Deploys a Plexaro project to a specified target.",
    "Deploys a specified version of a Plexaro project\n(deploymen package) to a specified project "
    "target\n(i.e. SERVER.INSTALLATION.CONFIGURATION).\n\nIf no package name is specified the latest "
    "version\nis used by default.",
    runDeploy);

}  // namespace cmd
