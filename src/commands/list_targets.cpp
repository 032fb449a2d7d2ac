// px listTargets PROJECT_NAME: the targets a project can be deployed to.
#include "commands/page.h"
#include "commands/request.h"

namespace commands {

int runListTargets(Context& context, const cli::Args& args) {
  context.presenter().begin(1);
  if (args.size() != 1) return context.fail({FailureKind::kUsage, context.usageText()});
  const std::string& project = args[0];
  const std::optional<std::string> segment = pathSegment(project);
  if (!segment) return context.fail(invalidName("project", project));
  const std::string segments[] = {*segment};
  auto page = requestPage(context, session::kListTargets, session::operationPath(session::kListTargets, segments),
                          PageOutcome::Kind::kTargets);
  if (!page) return 1;
  context.presenter().page(*page);
  // A 400 answer is shown like any other, but the server refused the request.
  return page->status == 400 ? 1 : 0;
}

}  // namespace commands
