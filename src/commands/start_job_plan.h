// px startJobPlan JOBPLAN_ID: runs a job plan.
#pragma once

#include <string_view>

namespace commands {

// True for an optional sign and one or more ASCII digits whose value fits a
// signed 32-bit integer (leading zeros allowed).
bool isJobPlanId(std::string_view text);

}  // namespace commands
