// px listTargets PROJECT_NAME: the targets a project can be deployed to.
#include "cmd/commands.h"
#include "cmd/output.h"
#include "cmd/page.h"
#include "cmd/reactions.h"
#include "cmd/request.h"

namespace cmd {

std::string projectName;

namespace {

int runListTargets(cli::Command& command, const cli::Args& args) {
  print("\n");
  if (args.size() != 1) {
    command.printUsage();
    return 1;
  }
  projectName = args[0];
  auto project = pathSegment(projectName);
  if (!project) return invalidName("project", projectName);
  auto page = requestPage("GET", "project/" + *project + "/list");
  if (!page) return 1;

  table::Table table = newTable();
  if (!page->items.empty()) {
    table.setHeader({"Targets"});
    for (const Item& item : page->items) table.append({item.value});
  }
  printTable(table);
  print("\n");
  // A 400 answer is shown like any other, but the server refused the request.
  return page->status == 400 ? 1 : 0;
}

}  // namespace

cli::Command listTargetsCmd("listTargets PROJECT_NAME",
                            "Lists the available targets for a project in Plexaro.",
                            "Lists the available targets for a project in Plexaro.", runListTargets);

}  // namespace cmd
