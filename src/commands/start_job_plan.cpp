#include "commands/start_job_plan.h"

#include <cstdint>
#include <limits>

#include "base/number.h"
#include "commands/context.h"
#include "commands/messages.h"
#include "commands/page.h"

namespace commands {

bool isJobPlanId(std::string_view text) {
  return !base::parseInteger(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())
              .problem;
}

int runStartJobPlan(Context& context, const cli::Args& args) {
  context.print("\n");
  if (args.size() != 1) {
    context.printUsage();
    return 1;
  }
  const std::string& jobPlanId = args[0];
  if (!isJobPlanId(jobPlanId)) {
    context.print(messages::kInvalidJobPlanId);
    return 1;
  }
  auto page = requestPage(context, "PUT", "deployment/jobPlan/run/" + jobPlanId);
  if (!page) return 1;

  table::Table table = context.newTable();
  if (!page->items.empty()) {
    table.setAutoMergeCells(true);
    for (const session::Item& item : page->items) {
      table.append({item.label, removeAll(item.value, "com.halvorin.plexaro.domain.jobplan.")});
    }
  }
  context.printTable(table);
  context.print("\n");
  // A 400 answer is shown like any other, but the server refused the run.
  return page->status == 400 ? 1 : 0;
}

}  // namespace commands
