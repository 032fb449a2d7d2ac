// px listJobPlans: the job plans, with the numbers startJobPlan takes.
#include "cmd/commands.h"
#include "cmd/inventory.h"
#include "cmd/listing.h"

namespace cmd {
namespace {

// The Id is printed with std::to_string, so 42 becomes "42", and SecurityName fills the Owner
// column.
void jobPlanRow(const JobPlan& plan, Cells& cells) {
  setCells(cells, {std::to_string(plan.Id), plan.Name, plan.SecurityName});
}

// Any arguments are ignored, so extra ones do not cause the usage text to be printed.
int runListJobPlans(cli::Command&, const cli::Args&) {
  print("\n");
  return runListing("deployment/jobPlan/list", jobPlanFeed, {"ID", "Name", "Owner"}, jobPlanRow,
                    "No job plans available to show");
}

}  // namespace

cli::Command listJobPlansCmd("listJobPlans", "Lists the available job plans in Plexaro.",
                             "Lists the available job plans in Plexaro.", runListJobPlans);

}  // namespace cmd
