// px listTargets PROJECT_NAME: the targets a project can be deployed to.
#include "commands/page.h"
#include "commands/request.h"

namespace commands {

int runListTargets(Context& context, const cli::Args& args) {
  const std::string& project = args[0];  // the only word: the row says so
  const std::optional<std::string> segment = pathSegment(project);
  if (!segment) return context.fail(invalidName("project", project));
  const std::string segments[] = {*segment};
  auto page = requestPage(context, session::kListTargets, session::operationPath(session::kListTargets, segments),
                          PageOutcome::Kind::kTargets);
  if (!page) return 1;
  return presentPage(context, *page);
}

}  // namespace commands
