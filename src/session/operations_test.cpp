/*
 * Checks how placeholders are filled and a query appended, and which statuses each operation row
 * takes.
 */
#include "session/operations.h"

#include <gtest/gtest.h>

namespace session {
namespace {

TEST(Operations, PathsTakeTheirSegmentsInOrderAndTheQueryLast) {
  const std::string one[] = {"a%2Fb"};
  const std::string four[] = {"p", "s", "i", "c"};
  EXPECT_EQ(operationPath(kListServers), "server/list");
  // The segment arrives already escaped and operationPath leaves it as is, so "%2F" stays and no
  // slash appears.
  EXPECT_EQ(operationPath(kListTargets, one), "project/a%2Fb/list");
  // The four segments fill kDeploy's four placeholders in order, and the query follows a single
  // "?".
  EXPECT_EQ(operationPath(kDeploy, four, "packageName=&dictionaryItem=x"),
            "deployment/p/runjob/deploy/s/i/c?packageName=&dictionaryItem=x");
}

TEST(Operations, AcceptedStatuses) {
  EXPECT_TRUE(accepts(kListServers, 200));
  EXPECT_FALSE(accepts(kListServers, 400));
  EXPECT_TRUE(accepts(kListTargets, 400));
  // kCheckSession lists only 200, so 401 is refused.
  EXPECT_FALSE(accepts(kCheckSession, 401));
  EXPECT_TRUE(accepts(kCreateToken, 500));  // the token request takes any answer
}

}  // namespace
}  // namespace session
