/*
 * Runs the startJobPlan command: it checks that its single word is a number in the 32-bit signed
 * range, asks the server with PUT to run that plan, and prints the answer's items as a table.
 */
#include "cmd/startJobPlan.h"

#include <cstdint>

#include "cmd/commands.h"
#include "cmd/output.h"
#include "cmd/page.h"
#include "cmd/root.h"

namespace cmd {

std::string jobPlanId;

// The magnitude may reach 2147483647, or 2147483648 with a minus sign: "-2147483648" passes, while
// "2147483648" and a lone "+" fail. Checking after each digit keeps value below about 2.2e10, far
// inside int64.
bool isJobPlanId(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  if (text.empty()) return false;
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > limit) return false;
  }
  return true;
}

namespace {

int runStartJobPlan(cli::Command& command, const cli::Args& args) {
  print("\n");
  if (args.size() != 1) {
    command.printUsage();
    return 1;
  }
  jobPlanId = args[0];
  if (!isJobPlanId(jobPlanId)) {
    print("Invalid job plan ID provided, it must be a numeric value.\n\n");
    return 1;
  }
  auto page = requestPage("PUT", "deployment/jobPlan/run/" + jobPlanId);
  if (!page) return 1;

  table::Table table = newTable();
  if (!page->items.empty()) {
    table.setAutoMergeCells(true);
    for (const Item& item : page->items) {
      // The package prefix is stripped from each value before display.
      table.append({item.label, removeAll(item.value, "com.halvorin.plexaro.domain.jobplan.")});
    }
  }
  printTable(table);
  print("\n");
  // A 400 answer is shown like any other, but the server refused the run.
  return page->status == 400 ? 1 : 0;
}

}  // namespace

cli::Command startJobPlanCmd(
    "startJobPlan JOBPLAN_ID", "Starts a Plexaro job plan.",
    "Starts a Plexaro job plan.\n\nIn order to provide a job plan ID you previously\nmay need to run "
    "the 'listJobPlans' command.",
    runStartJobPlan);

}  // namespace cmd
