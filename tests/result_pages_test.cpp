// The result pages of deploy, startJobPlan and the target listing, from a
// server inside the test for answers px-sandbox does not give: repeated
// cells, missing items, unexpected statuses, undecodable lists.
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

// Answers that only a server inside the test gives.
class Pages : public testing::Test {
 protected:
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
  // The leading empty div stands where a banner would be, so the item list sits at body > second
  // div > first div > ul.
  static std::string page(const std::string& items) {
    return "<html><body><div/><div><div><ul>" + items + "</ul></div></div></body></html>";
  }
  static std::string item(const std::string& label, const std::string& value) {
    return "<li><span>" + label + "</span><span>" + value + "</span></li>";
  }
  testsupport::FakeServer server_;
  testsupport::TempDir home_;
};

// Per the expected table, a repeated label is shown once and the repeated value DONE and the Log
// value leave blank cells. The "Deployment Job " prefix goes from each label, so the doubled one
// ends as "Id", and an empty label still gets its colon.
TEST_F(Pages, DeployMergesRepeatedCellsAndStripsTheJobPrefix) {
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

// One value holds the marker inside a longer string and another in lower case. The whole table
// gives way to the invalid-target message and exit status 1.
TEST_F(Pages, NotFoundAnywhereHidesTheTable) {
  serve("/H/ws/deployment/p/runjob/deploy/s/i/c", 200,
        page(item("Target", "xx No entity found yy") + item("Status", "ok") + item("Other", "no entity found")));
  auto r = runPx(home_.path(), {"deploy", "p", "s.i.c"});
  EXPECT_EQ(r.out, "\nInvalid target name 's.i.c'\nPlease check the server and the installation names.\n\n");
  EXPECT_EQ(r.status, 1);
}

// With no items the table is only its two border lines, each a lone "+".
TEST_F(Pages, EmptyItemListPrintsAnEmptyTable) {
  serve("/H/ws/deployment/jobPlan/run/5", 200, page(""));
  auto r = runPx(home_.path(), {"startJobPlan", "5"});
  EXPECT_EQ(r.out, "\n+\n+\n\n");
  EXPECT_EQ(r.status, 0);
}

// Each package-qualified word loses its prefix, so two qualified names become "A B". The repeated
// label is printed once, and labels here get no colon.
TEST_F(Pages, JobPlanValuesLoseThePackagePrefix) {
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

// A 200 answer whose page lacks the list shape still fails with exit status 1.
TEST_F(Pages, PageWithoutItemListIsAFailure) {
  serve("/H/ws/project/p/list", 200, "<html><body><div/></body></html>");
  auto r = runPx(home_.path(), {"listTargets", "p"});
  EXPECT_EQ(r.out, "\nThe server's answer holds no result list.\n");
  EXPECT_EQ(r.status, 1);
}

// For a 500 the page text never reaches the output; the message names the login's server URL with
// its "/H" base path.
TEST_F(Pages, UnexpectedStatusHidesTheBody) {
  serve("/H/ws/project/p/list", 500, "<html>stack trace</html>");
  auto r = runPx(home_.path(), {"listTargets", "p"});
  EXPECT_EQ(r.out, "\nUnable to connect to server '" + server_.url("/H") +
                       "'.\nServer returned response code 500: Internal Server Error\n"
                       "Please, perform a new login before requesting any action.\n\n");
  EXPECT_EQ(r.status, 1);
}

// With no envType element, the three envType columns stay blank, while environmentEnabled "1"
// prints as true.
TEST_F(Pages, InstallationWithoutTypeShowsEmptyCells) {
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

// An optlock that is not an integer stops the listing with the decoding error and exit status 1.
TEST_F(Pages, UndecodableListIsReported) {
  serve("/H/ws/server/list", 200, "<Servers><Server><optlock>x</optlock></Server></Servers>");
  auto r = runPx(home_.path(), {"listServers"});
  EXPECT_EQ(r.out, "\nparsing integer \"x\": invalid syntax\n");
  EXPECT_EQ(r.status, 1);
}

}  // namespace
