// px listJobPlans: the job plans, with the numbers startJobPlan takes.
#include "commands/listing.h"
#include "commands/messages.h"

namespace commands {

int runListJobPlans(Context& context, const cli::Args&) {
  return runListing(context, session::kListJobPlans, session::operationPath(session::kListJobPlans),
                    session::jobPlanFeed, {{"ID", "Name", "Owner"}, std::string(messages::kNoJobPlans)});
}

}  // namespace commands
