// deploy and startJobPlan end to end against px-sandbox: the job report,
// --debug, the refusals, and the argument checks made before the login file
// is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/fake_server.h"
#include "support/logged_in_sandbox.h"
#include "support/px_runner.h"
#include "support/sandbox.h"

namespace {

using testsupport::readFile;
using testsupport::runPx;

// A session with px-sandbox, logged in once per test.
using AgainstSandbox = testsupport::LoggedInSandbox;

using Case = testsupport::RunCase;

// The second dictionary item holds a space and a '#'. The query percent-encodes these as %20 and
// %23, while the '@' and '=' inside each item stay literal. The report prints every item on its
// own row under a single "Dictionary item:" label, in the order given.
TEST_F(AgainstSandbox, DeployRunsAndReportsTheJob) {
  auto r = px({"deploy", "shop", "rel-7", "web01.app.prod", "@@PORT@@=8080", "@@MSG@@=a b#c"});
  EXPECT_EQ(r.out,
            "\n"
            "+------------------+----------------+\n"
            "| Id:              | 4711           |\n"
            "| Status:          | STARTED        |\n"
            "| Project:         | shop           |\n"
            "| Package:         | rel-7          |\n"
            "| Target:          | web01.app.prod |\n"
            "| Started by:      | pxadmin        |\n"
            "| Dictionary item: | @@PORT@@=8080  |\n"
            "|                  | @@MSG@@=a b#c  |\n"
            "+------------------+----------------+\n"
            "\n");
  EXPECT_EQ(r.status, 0);
  auto request = lastRequest();
  EXPECT_EQ(request["method"], "PUT");
  // The target "web01.app.prod" is split at its dots into three path segments after runjob/deploy.
  EXPECT_EQ(request["path"], "/Halvorin/ws/deployment/shop/runjob/deploy/web01/app/prod");
  EXPECT_EQ(request["query"], "packageName=rel-7&dictionaryItem=@@PORT@@=8080&dictionaryItem=@@MSG@@=a%20b%23c");
}

TEST_F(AgainstSandbox, DeployWithDebugAndWithoutPackage) {
  auto r = px({"deploy", "-d", "shop", "web01.app.prod"});
  // rfind(prefix, 0) == 0 is a starts-with check. The debug output must open with these two lines:
  // the missing package shown as '' and a null body, since the PUT carries its parameters in the
  // query.
  EXPECT_EQ(r.out.rfind("\n[DEBUG] Deploying 'shop' to 'web01.app.prod' with package ''...\n"
                        "[DEBUG] Request body = null\n",
                        0),
            0u)
      << r.out;
  // The method line may come anywhere later in the debug output, so only its presence is checked.
  EXPECT_NE(r.out.find("[DEBUG] Request method = PUT\n"), std::string::npos);
  EXPECT_EQ(r.status, 0);
  // Without a package the parameter is still sent with an empty value, and no dictionaryItem
  // follows.
  EXPECT_EQ(lastRequest()["query"], "packageName=");
}

TEST_F(AgainstSandbox, DeployRefusals) {
  const std::string invalidTarget =
      "\nInvalid target name 'web01.app'\nThe target name has to include the server, the\n"
      "installation and the configuration names:\n    e.g. SERVER.INSTALLATION.CONFIGURATION\n\n";
  // Both targets are refused with status 1, but for different reasons. A three-part name the
  // sandbox does not know gets the check-the-names text. A two-part name gets the format
  // explanation.
  const Case cases[] = {
      // Unknown target: the not-found lines, and a failure status for scripts.
      {{"deploy", "shop", "web01.app.nope"},
       "\nInvalid target name 'web01.app.nope'\nPlease check the server and the installation "
       "names.\n\n",
       1},
      {{"deploy", "shop", "web01.app"}, invalidTarget, 1},
  };
  for (const auto& c : cases) {
    auto r = px(c.args);
    // c.args[2] is the target, so a failing case names the target it was run with.
    EXPECT_EQ(r.out, c.out) << c.args[2];
    EXPECT_EQ(r.status, c.status) << c.args[2];
  }
  // A 400 answer is printed like any page but ends with status 1.
  auto r = px({"deploy", "nosuch", "web01.app.prod"});
  // An unknown project draws a 400 answer. Only the table's opening "\n+" and the failure status
  // are checked, not the page's text.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.substr(0, 2), "\n+") << r.out;
}

TEST_F(AgainstSandbox, StartJobPlan) {
  // "+7" passes the numeric check and is sent unchanged, plus sign included, in the path.
  auto r = px({"startJobPlan", "+7"});
  EXPECT_EQ(r.out,
            "\n"
            "+-------------+-----------------------+\n"
            "| Job plan    | Nightly rollout       |\n"
            "| Job plan id | 7                     |\n"
            "| Status      | JobPlanStatus.RUNNING |\n"
            "| Started by  | pxadmin               |\n"
            "+-------------+-----------------------+\n"
            "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lastRequest()["path"], "/Halvorin/ws/deployment/jobPlan/run/+7");

  r = px({"startJobPlan", "99"});
  // The error text wraps at a word boundary so the value column stays 30 characters wide.
  EXPECT_EQ(r.out,
            "\n"
            "+-------+--------------------------------+\n"
            "| Error | JobPlanNotFoundException: No   |\n"
            "|       | job plan with id 99            |\n"
            "+-------+--------------------------------+\n"
            "\n");
  EXPECT_EQ(r.status, 1);
}

// The temporary home holds no login file, so each refusal here must come from the arguments alone,
// with no session read.
TEST(ArgumentChecks, RefusedBeforeTheLoginFileIsRead) {
  testsupport::TempDir home;  // no login file at all
  const char kBadId[] = "\nInvalid job plan ID provided, it must be a numeric value.\n\n";
  // "2147483648" is one past the largest 32-bit signed integer, so an id must fit that range. The
  // "-" after "--" reaches the check as the id and is refused like "12a". A missing argument
  // prints only a newline and still exits 1.
  const Case cases[] = {
      {{"startJobPlan", "12a"}, kBadId, 1},
      {{"startJobPlan", "--", "-"}, kBadId, 1},
      {{"startJobPlan", "2147483648"}, kBadId, 1},
      {{"deploy", "p", "no-dots"},
       "\nInvalid target name 'no-dots'\nThe target name has to include the server, the\n"
       "installation and the configuration names:\n    e.g. SERVER.INSTALLATION.CONFIGURATION\n\n",
       1},
      {{"listInstallations"}, "\n", 1},
      {{"startJobPlan"}, "\n", 1},
  };
  for (const auto& c : cases) {
    auto r = runPx(home.path(), c.args);
    // c.args.back() labels each failure with the case's last argument.
    EXPECT_EQ(r.out, c.out) << c.args.back();
    EXPECT_EQ(r.status, c.status) << c.args.back();
  }
}

}  // namespace
