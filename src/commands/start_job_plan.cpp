#include "commands/start_job_plan.h"

#include <cstdint>
#include <limits>

#include "base/number.h"
#include "commands/context.h"
#include "commands/page.h"

namespace commands {

bool isJobPlanId(std::string_view text) {
  return !base::parseInteger(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())
              .problem;
}

int runStartJobPlan(Context& context, const cli::Args& args) {
  context.presenter().begin(1);
  if (args.size() != 1) return context.fail({FailureKind::kUsage, context.usageText()});
  const std::string& jobPlanId = args[0];
  if (!isJobPlanId(jobPlanId)) return context.fail({FailureKind::kInvalidJobPlanId});
  const std::string segments[] = {jobPlanId};
  auto page = requestPage(context, session::kStartJobPlan, session::operationPath(session::kStartJobPlan, segments),
                          PageOutcome::Kind::kJobPlanRun);
  if (!page) return 1;
  context.presenter().page(*page);
  // A 400 answer is shown like any other, but the server refused the run.
  return page->status == 400 ? 1 : 0;
}

}  // namespace commands
