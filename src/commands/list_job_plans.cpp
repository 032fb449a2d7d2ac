// px listJobPlans: the job plans, with the numbers startJobPlan takes.
#include "commands/context.h"
#include "commands/listing.h"
#include "commands/messages.h"
#include "commands/request_paths.h"

namespace commands {
namespace {

void jobPlanRow(const session::JobPlan& plan, Cells& cells) {
  setCells(cells, {std::to_string(plan.id), plan.name, plan.securityName});
}

}  // namespace

int runListJobPlans(Context& context, const cli::Args&) {
  context.print("\n");
  return runListing(context, kJobPlanListPath, session::jobPlanFeed, {"ID", "Name", "Owner"}, jobPlanRow,
                    messages::kNoJobPlans);
}

}  // namespace commands
