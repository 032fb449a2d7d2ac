/*
 * Validates a job-plan id as a signed 32-bit integer and, for the start command, sends it as the
 * only path segment of the start operation, then presents the answer page.
 */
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
  const std::string& jobPlanId = args[0];  // the only word: the row says so
  if (!isJobPlanId(jobPlanId)) return context.fail({FailureKind::kInvalidJobPlanId});
  const std::string segments[] = {jobPlanId};
  auto page = requestPage(context, session::kStartJobPlan, session::operationPath(session::kStartJobPlan, segments),
                          PageOutcome::Kind::kJobPlanRun);
  // When requestPage gives no page, the command exits with status 1.
  if (!page) return 1;
  return presentPage(context, *page);
}

}  // namespace commands
