// The listings, the target listing, deploy and startJobPlan end to end:
// against px-sandbox for the main paths, against a server inside the test
// for answers the sandbox does not give.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/fake_server.h"
#include "support/px_runner.h"
#include "support/sandbox.h"

namespace {

using testsupport::readFile;
using testsupport::runPx;

// A session with px-sandbox, logged in once per test.
class AgainstSandbox : public testing::Test {
 protected:
  // The ASSERTs stop the test before its body runs if the sandbox is down, printing its start line
  // for diagnosis, or if the login fails. After a successful login, every px call in the test uses
  // the session stored under home_.
  void SetUp() override {
    ASSERT_TRUE(sandbox_.running()) << sandbox_.startLine();
    auto r = runPx(home_.path(), {"login", "--url", sandbox_.url()});
    ASSERT_EQ(r.status, 0) << r.out;
  }
  testsupport::ProcessResult px(const std::vector<std::string>& args) { return runPx(home_.path(), args); }
  // The last request the sandbox received.
  nlohmann::json lastRequest() {
    // Reads the whole request log, one JSON record per line, and keeps the last non-empty line so
    // that a trailing newline does not yield an empty record. If the log is empty, last stays
    // empty and json::parse throws.
    std::istringstream lines(readFile(sandbox_.requestLogPath()));
    std::string line, last;
    while (std::getline(lines, line)) {
      if (!line.empty()) last = line;
    }
    return nlohmann::json::parse(last);
  }

  // Only running(), url(), startLine() and requestLogPath() are used from it here.
  testsupport::Sandbox sandbox_;
  testsupport::TempDir home_;
};

// Carries no stderr text. Listings checks that stderr is empty on its own.
struct Case {
  std::vector<std::string> args;
  std::string out;
  int status;
};

// listServers ignores extra positional words. A server with two hostnames spills onto a
// continuation row whose other cells are blank. A project with no targets prints "\n+\n+\n\n", a
// table with no columns.
TEST_F(AgainstSandbox, Listings) {
  const Case cases[] = {
      {{"listServers", "ignored", "words"},
       "\n"
       "+--------------+--------------+---------------------+----------+\n"
       "| DISPLAY NAME |  HOSTNAMES   |  OS TYPE & VERSION  | ENABLED? |\n"
       "+--------------+--------------+---------------------+----------+\n"
       "| Web server 1 | web01        | Linux 5.15          | true     |\n"
       "|              | web01-backup |                     |          |\n"
       "| Database     | db01         | Linux 4.18          | false    |\n"
       "| Batch host   | batch01      | Windows Server 2019 | true     |\n"
       "+--------------+--------------+---------------------+----------+\n"
       "\n",
       0},
      {{"listProjects"},
       "\n"
       "+---------+------------------------------+\n"
       "|  NAME   |         DESCRIPTION          |\n"
       "+---------+------------------------------+\n"
       "| shop    | Online shop front end        |\n"
       "| billing | Invoices & payment batch     |\n"
       "| reports | Monthly <management> reports |\n"
       "+---------+------------------------------+\n"
       "\n",
       0},
      {{"listJobPlans"},
       "\n"
       "+----+-----------------------+-----------+\n"
       "| ID |         NAME          |   OWNER   |\n"
       "+----+-----------------------+-----------+\n"
       "| 7  | Nightly rollout       | mkessler  |\n"
       "| 12 | Database patch window | tnakamura |\n"
       "| 42 | Full release          | pxadmin   |\n"
       "+----+-----------------------+-----------+\n"
       "\n",
       0},
      {{"listInstallations", "web01"},
       "\n"
       "+-------+-------------+-------+----------------+----------+\n"
       "| NAME  | ENVIRONMENT | LIVE? | APPROVAL GROUP | ENABLED? |\n"
       "+-------+-------------+-------+----------------+----------+\n"
       "| app   | Production  | true  | release-board  | true     |\n"
       "| stage | Test        | false | qa-team        | true     |\n"
       "+-------+-------------+-------+----------------+----------+\n"
       "\n",
       0},
      {{"listInstallations", "web02"},
       "\n"
       "+--------------------------------+\n"
       "| No installations available to  |\n"
       "| show for server 'web02'        |\n"
       "+--------------------------------+\n"
       "\n",
       0},
      {{"listTargets", "shop"},
       "\n"
       "+------------------+\n"
       "|     TARGETS      |\n"
       "+------------------+\n"
       "| web01.app.prod   |\n"
       "| web01.app.blue   |\n"
       "| web01.stage.test |\n"
       "+------------------+\n"
       "\n",
       0},
      {{"listTargets", "reports"}, "\n+\n+\n\n", 0},
  };
  for (const auto& c : cases) {
    auto r = px(c.args);
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
    EXPECT_EQ(r.status, c.status) << c.args[0];
  }
  // The cases ran in order, so the last logged request belongs to "listTargets reports": a GET to
  // the project's list path sent with a text/xml content type.
  auto request = lastRequest();
  EXPECT_EQ(request["method"], "GET");
  EXPECT_EQ(request["path"], "/Halvorin/ws/project/reports/list");
  EXPECT_EQ(request["headers"]["Content-Type"], "text/xml");
}

TEST_F(AgainstSandbox, DeployRunsAndReportsTheJob) {
  // With three positional arguments the middle one is the package. Each @@KEY@@=VALUE word is a
  // dictionary item, printed on its own row under one label.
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
  // The dotted target is split into three path segments: server, installation and configuration.
  EXPECT_EQ(request["path"], "/Halvorin/ws/deployment/shop/runjob/deploy/web01/app/prod");
  // The query has packageName first, then one dictionaryItem per item in argument order. In the
  // value, the space becomes %20 and '#' becomes %23, while '@' and '=' stay as they are.
  EXPECT_EQ(request["query"], "packageName=rel-7&dictionaryItem=@@PORT@@=8080&dictionaryItem=@@MSG@@=a%20b%23c");
}

TEST_F(AgainstSandbox, DeployWithDebugAndWithoutPackage) {
  // With only two positional arguments the package is empty. The debug lines are written to stdout
  // ahead of the table, and the query still carries packageName with an empty value.
  auto r = px({"deploy", "-d", "shop", "web01.app.prod"});
  EXPECT_EQ(r.out.rfind("\n[DEBUG] Deploying 'shop' to 'web01.app.prod' with package ''...\n"
                        "[DEBUG] Request body = null\n",
                        0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("[DEBUG] Request method = PUT\n"), std::string::npos);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lastRequest()["query"], "packageName=");
}

// A two-part target is refused with the format message. A well-formed but unknown target gets the
// not-found message instead.
TEST_F(AgainstSandbox, DeployRefusals) {
  const std::string invalidTarget =
      "\nInvalid target name 'web01.app'\nThe target name has to include the server, the\n"
      "installation and the configuration names:\n    e.g. SERVER.INSTALLATION.CONFIGURATION\n\n";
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
    EXPECT_EQ(r.out, c.out) << c.args[2];
    EXPECT_EQ(r.status, c.status) << c.args[2];
  }
  // A 400 answer is printed like any page but ends with status 1.
  auto r = px({"deploy", "nosuch", "web01.app.prod"});
  EXPECT_EQ(r.status, 1);
  // Only the start of a table is checked, since the page's contents are left unpinned.
  EXPECT_EQ(r.out.substr(0, 2), "\n+") << r.out;
}

TEST_F(AgainstSandbox, StartJobPlan) {
  // "+7" passes the numeric check and is sent unchanged as a path segment.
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

  // A failing job plan still prints its table, here a single error row wrapped across two lines,
  // but ends with status 1.
  r = px({"startJobPlan", "99"});
  EXPECT_EQ(r.out,
            "\n"
            "+-------+--------------------------------+\n"
            "| Error | JobPlanNotFoundException: No   |\n"
            "|       | job plan with id 99            |\n"
            "+-------+--------------------------------+\n"
            "\n");
  EXPECT_EQ(r.status, 1);
}

// The home directory has no login file, yet every case fails with its own message and status 1, so
// these checks run before the file would be needed. "2147483648" is one past the largest 32-bit
// signed int, and "-" reaches the handler only because of "--". Missing arguments print just a
// blank line on stdout.
TEST(ArgumentChecks, RefusedBeforeTheLoginFileIsRead) {
  testsupport::TempDir home;  // no login file at all
  const char kBadId[] = "\nInvalid job plan ID provided, it must be a numeric value.\n\n";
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
    EXPECT_EQ(r.out, c.out) << c.args.back();
    EXPECT_EQ(r.status, c.status) << c.args.back();
  }
}

// Answers that only a server inside the test gives.
class Pages : public testing::Test {
 protected:
  // Registers the same handler for GET and PUT, because listings use GET while deploy and
  // startJobPlan use PUT. The handlers are added before start(), so serve is called once per test,
  // before px runs. The login file it writes points at the local port with base path "/H" and
  // token "tok", which is why every served path begins with /H.
  void serve(const std::string& path, int status, const std::string& body) {
    server_.server().Get(path, [=](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/xml");
    });
    server_.server().Put(path, [=](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/xml");
    });
    ASSERT_TRUE(server_.start());
    testsupport::writeFile(home_.path() + "/.plexaro",
                           testsupport::loginFileFor("127.0.0.1:" + std::to_string(server_.port()), "/H", "tok"));
  }
  // Wraps the items in a ul nested inside divs in this fixed shape. PageWithoutItemListIsAFailure
  // shows what happens when no ul is present.
  static std::string page(const std::string& items) {
    return "<html><body><div/><div><div><ul>" + items + "</ul></div></div></body></html>";
  }
  // One list item: a label span followed by a value span.
  static std::string item(const std::string& label, const std::string& value) {
    return "<li><span>" + label + "</span><span>" + value + "</span></li>";
  }
  testsupport::FakeServer server_;
  testsupport::TempDir home_;
};

TEST_F(Pages, DeployMergesRepeatedCellsAndStripsTheJobPrefix) {
  // Worked example. The second "Deployment Job Status" row repeats both cells of the row above, so
  // both become blank. The value of "Log" repeats the DONE above it and is blanked. The empty
  // label becomes ":". "Deployment Job Deployment Job Id" loses both occurrences of the prefix and
  // becomes "Id:". Every label gets a trailing colon.
  serve("/H/ws/deployment/p/runjob/deploy/s/i/c", 200,
        page(item("Deployment Job Status", "DONE") + item("Deployment Job Status", "DONE") + item("Log", "DONE") +
             item("", "x") + item("Deployment Job Deployment Job Id", "1")));
  auto r = runPx(home_.path(), {"deploy", "p", "s.i.c"});
  EXPECT_EQ(r.out,
            "\n"
            "+---------+------+\n"
            "| Status: | DONE |\n"
            "|         |      |\n"
            "| Log:    |      |\n"
            "| :       | x    |\n"
            "| Id:     | 1    |\n"
            "+---------+------+\n"
            "\n");
  EXPECT_EQ(r.status, 0);
}

TEST_F(Pages, NotFoundAnywhereHidesTheTable) {
  // The phrase matches in any letter case and in any cell. One match replaces the whole table with
  // the invalid-target lines and status 1.
  serve("/H/ws/deployment/p/runjob/deploy/s/i/c", 200,
        page(item("Target", "xx No entity found yy") + item("Status", "ok") + item("Other", "no entity found")));
  auto r = runPx(home_.path(), {"deploy", "p", "s.i.c"});
  EXPECT_EQ(r.out, "\nInvalid target name 's.i.c'\nPlease check the server and the installation names.\n\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(Pages, EmptyItemListPrintsAnEmptyTable) {
  // An empty ul gives the same column-less table as an empty listing, with status 0.
  serve("/H/ws/deployment/jobPlan/run/5", 200, page(""));
  auto r = runPx(home_.path(), {"startJobPlan", "5"});
  EXPECT_EQ(r.out, "\n+\n+\n\n");
  EXPECT_EQ(r.status, 0);
}

TEST_F(Pages, JobPlanValuesLoseThePackagePrefix) {
  // The package path is removed from each word of the value separately, so two qualified names
  // become "A B". The repeated label "State" is blanked on the second row.
  serve("/H/ws/deployment/jobPlan/run/5", 200,
        page(item("State", "com.halvorin.plexaro.domain.jobplan.A com.halvorin.plexaro.domain.jobplan.B") +
             item("State", "plain")));
  auto r = runPx(home_.path(), {"startJobPlan", "5"});
  EXPECT_EQ(r.out,
            "\n"
            "+-------+-------+\n"
            "| State | A B   |\n"
            "|       | plain |\n"
            "+-------+-------+\n"
            "\n");
}

TEST_F(Pages, PageWithoutItemListIsAFailure) {
  // A 200 answer without an item list is a failure: a message on stdout and status 1.
  serve("/H/ws/project/p/list", 200, "<html><body><div/></body></html>");
  auto r = runPx(home_.path(), {"listTargets", "p"});
  EXPECT_EQ(r.out, "\nThe server's answer holds no result list.\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(Pages, UnexpectedStatusHidesTheBody) {
  // The body of a 500 answer is never printed. The message names the server URL including the base
  // path, the code and its reason phrase, then asks for a new login.
  serve("/H/ws/project/p/list", 500, "<html>stack trace</html>");
  auto r = runPx(home_.path(), {"listTargets", "p"});
  EXPECT_EQ(r.out, "\nUnable to connect to server '" + server_.url("/H") +
                       "'.\nServer returned response code 500: Internal Server Error\n"
                       "Please, perform a new login before requesting any action.\n\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(Pages, InstallationWithoutTypeShowsEmptyCells) {
  // Elements missing from an environment record leave empty cells, and an enabled value of 1 is
  // shown as true.
  serve("/H/ws/environment/s/list", 200,
        "<Environments><environment><name>x</name><environmentEnabled>1</environmentEnabled>"
        "</environment></Environments>");
  auto r = runPx(home_.path(), {"listInstallations", "s"});
  EXPECT_EQ(r.out,
            "\n"
            "+------+-------------+-------+----------------+----------+\n"
            "| NAME | ENVIRONMENT | LIVE? | APPROVAL GROUP | ENABLED? |\n"
            "+------+-------------+-------+----------------+----------+\n"
            "| x    |             |       |                | true     |\n"
            "+------+-------------+-------+----------------+----------+\n"
            "\n");
}

TEST_F(Pages, UndecodableListIsReported) {
  // A non-numeric optlock fails the integer parse, and the decoding error is printed on stdout
  // with status 1.
  serve("/H/ws/server/list", 200, "<Servers><Server><optlock>x</optlock></Server></Servers>");
  auto r = runPx(home_.path(), {"listServers"});
  EXPECT_EQ(r.out, "\nparsing integer \"x\": invalid syntax\n");
  EXPECT_EQ(r.status, 1);
}

}  // namespace
