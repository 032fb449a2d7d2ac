// px listTargets PROJECT_NAME: the targets a project can be deployed to.
#include "commands/context.h"
#include "commands/page.h"
#include "commands/request.h"
#include "commands/request_paths.h"

namespace commands {

int runListTargets(Context& context, const cli::Args& args) {
  context.print("\n");
  if (args.size() != 1) {
    context.printUsage();
    return 1;
  }
  const std::string& project = args[0];
  auto segment = pathSegment(project);
  if (!segment) return invalidName(context, "project", project);
  auto page = requestPage(context, "GET", targetListPath(*segment));
  if (!page) return 1;

  table::Table table = context.newTable();
  if (!page->items.empty()) {
    table.setHeader({"Targets"});
    for (const session::Item& item : page->items) table.append({item.value});
  }
  context.printTable(table);
  context.print("\n");
  // A 400 answer is shown like any other, but the server refused the request.
  return page->status == 400 ? 1 : 0;
}

}  // namespace commands
