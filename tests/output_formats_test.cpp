// The output formats end to end: exact bytes of json and tsv for the
// listings, the result pages and status against px-sandbox; failures, empty
// lists and hostile cells against a server inside the test; the -o value
// checked before anything else, and completed.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "support/fake_server.h"
#include "support/logged_in_sandbox.h"
#include "support/px_runner.h"
#include "support/sandbox.h"

namespace {

using testsupport::runPx;

// End-to-end tests that run the px binary as a child process and compare its standard output,
// standard error and exit status byte for byte for -o json and -o tsv. Rows against a logged-in
// sandbox check real listings, result pages and status. Routes on a test-local HTTP server supply
// crafted XML or HTML to cover empty lists, left-out members, hostile characters, refusals and
// failures. A streaming test holds the reply open until px has printed its first record. Tests
// without a session cover status states, the early check of the -o value, and completion.
struct Case {
  // Arguments given to px after the binary; also printed with every mismatch so the failing row
  // can be found.
  std::vector<std::string> args;
  // Exact expected standard output, trailing newline included.
  std::string out;
  // Exact expected standard error; "" means px must print nothing there.
  std::string err;
  int status;
};

// Runs the rows in order against one home directory, so a row sees whatever an earlier row changed
// on the server or in the session. EXPECT rather than ASSERT reports each of the three streams
// separately and keeps going, so one run shows every differing row.
void expectRuns(const std::string& home, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const testsupport::ProcessResult r = runPx(home, c.args);
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
    EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.args);
    EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.args);
  }
}

// Uses home_.path() as px's home and sandbox_.url() as the server address in expected output.
class FormatsAgainstSandbox : public testsupport::LoggedInSandbox {
 protected:
  // Requires a successful run with empty standard error and output that is exactly one line ending
  // in "}]". It then parses that line, so callers compare values rather than bytes. Object
  // equality in nlohmann::json ignores member order, and a parse failure throws and fails the
  // test.
  nlohmann::json jsonOf(const std::vector<std::string>& args) {
    const testsupport::ProcessResult r = runPx(home_.path(), args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    // The single-line check: the first '\n' must be the last character. For "[{}]\n" of size 5,
    // find returns 4 == 5 - 1; any earlier line break fails.
    EXPECT_TRUE(r.out.ends_with("}]\n") && r.out.find('\n') == r.out.size() - 1) << r.out;
    return nlohmann::json::parse(r.out);
  }
};

// Listing members come out in alphabetical order, while result pages keep status, targetFound,
// items in that order. The two deploy rows expect job ids 4711 then 4712, so the sandbox counts
// across runs and the order of rows here is part of the expectations.
TEST_F(FormatsAgainstSandbox, ListingsPagesAndStatusInBothFormats) {
  const std::string url = sandbox_.url();
  // A missing target ends with 1 in both formats. json writes only the page, while tsv also
  // explains the name on standard error. The status tsv row has five columns with an empty fourth
  // one.
  expectRuns(
      home_.path(),
      {
          {{"listServers", "-o", "tsv"},
           "Web server 1\tweb01,web01-backup\tLinux 5.15\ttrue\n"
           "Database\tdb01\tLinux 4.18\tfalse\n"
           "Batch host\tbatch01\tWindows Server 2019\ttrue\n",
           "",
           0},
          {{"listProjects", "--output=tsv"},
           "shop\tOnline shop front end\nbilling\tInvoices & payment batch\nreports\tMonthly <management> reports\n",
           "",
           0},
          {{"listJobPlans", "--output", "json"},
           "[{\"description\":\"Deploys the latest shop and billing packages every night\",\"id\":7,"
           "\"name\":\"Nightly rollout\",\"planData\":\"shop:web01.app.prod;billing:db01.orcl.prod\","
           "\"securityName\":\"mkessler\"},"
           "{\"description\":\"Quarterly database maintenance\",\"id\":12,\"name\":\"Database patch window\","
           "\"planData\":\"billing:db01.orcl.prod\",\"securityName\":\"tnakamura\"},"
           "{\"description\":\"Every project to every production target\",\"id\":42,\"name\":\"Full release\","
           "\"planData\":\"*:*.*.prod\",\"securityName\":\"pxadmin\"}]\n",
           "",
           0},
          {{"listJobPlans", "-o", "tsv"},
           "7\tNightly rollout\tmkessler\n12\tDatabase patch window\ttnakamura\n"
           "42\tFull release\tpxadmin\n",
           "",
           0},
          {{"listInstallations", "web01", "-o", "tsv"},
           "app\tProduction\ttrue\trelease-board\ttrue\nstage\tTest\tfalse\tqa-team\ttrue\n",
           "",
           0},
          {{"listTargets", "shop", "-o", "json"},
           "[\"web01.app.prod\",\"web01.app.blue\",\"web01.stage.test\"]\n",
           "",
           0},
          {{"listTargets", "shop", "-o", "tsv"}, "web01.app.prod\nweb01.app.blue\nweb01.stage.test\n", "", 0},
          // A refusal is no list of targets: its reason goes to standard error.
          {{"listTargets", "nope", "-o", "json"}, "", "Project 'nope' does not exist\n", 1},
          {{"listTargets", "nope", "-o", "tsv"}, "", "Project 'nope' does not exist\n", 1},
          {{"deploy", "shop", "web01.app.prod", "-o", "json"},
           "{\"status\":200,\"targetFound\":true,\"items\":[{\"label\":\"Deployment Job Id\",\"value\":\"4711\"},"
           "{\"label\":\"Deployment Job Status\",\"value\":\"STARTED\"},{\"label\":\"Project\",\"value\":\"shop\"},"
           "{\"label\":\"Package\",\"value\":\"rel-7\"},{\"label\":\"Target\",\"value\":\"web01.app.prod\"},"
           "{\"label\":\"Started by\",\"value\":\"pxadmin\"}]}\n",
           "",
           0},
          {{"deploy", "shop", "web01.app.prod", "-o", "tsv"},
           "Deployment Job Id\t4712\nDeployment Job Status\tSTARTED\nProject\tshop\nPackage\trel-7\n"
           "Target\tweb01.app.prod\nStarted by\tpxadmin\n",
           "",
           0},
          {{"deploy", "shop", "web01.nope.prod", "-o", "json"},
           "{\"status\":200,\"targetFound\":false,\"items\":[{\"label\":\"Deployment Job Status\",\"value\":\"NOT "
           "STARTED\"},{\"label\":\"Message\",\"value\":\"No entity found for target web01.nope.prod\"}]}\n",
           "",
           1},
          {{"deploy", "shop", "web01.nope.prod", "-o", "tsv"},
           "Deployment Job Status\tNOT STARTED\nMessage\tNo entity found for target web01.nope.prod\n",
           "Invalid target name 'web01.nope.prod'\nPlease check the server and the installation names.\n",
           1},
          // Values exactly as sent: no prefix removed.
          {{"startJobPlan", "7", "-o", "tsv"},
           "Job plan\tNightly rollout\nJob plan "
           "id\t7\nStatus\tcom.halvorin.plexaro.domain.jobplan.JobPlanStatus.RUNNING\n"
           "Started by\tpxadmin\n",
           "",
           0},
          {{"startJobPlan", "7", "-o", "json"},
           "{\"status\":200,\"items\":[{\"label\":\"Job plan\",\"value\":\"Nightly rollout\"},{\"label\":\"Job plan "
           "id\",\"value\":\"7\"},{\"label\":\"Status\",\"value\":\"com.halvorin.plexaro.domain.jobplan.JobPlanStatus."
           "RUNNING\"},{\"label\":\"Started by\",\"value\":\"pxadmin\"}]}\n",
           "",
           0},
          {{"status", "-o", "json"},
           "{\"state\":\"accepted\",\"url\":\"" + url + "\",\"userName\":\"pxadmin\",\"source\":\"loginFile\"}\n",
           "",
           0},
          {{"status", "-o", "tsv"}, "accepted\t" + url + "\tpxadmin\t\tloginFile\n", "", 0},
      });
}

// With --debug the trace goes to standard error, and standard output still
// holds one document.
TEST_F(FormatsAgainstSandbox, DebugTraceGoesToStandardError) {
  // Runs separately per format, with -d placed before -o, so both flags are parsed together in
  // either position.
  for (const char* format : {"json", "tsv"}) {
    const testsupport::ProcessResult r = runPx(home_.path(), {"listTargets", "shop", "-d", "-o", format});
    // Standard output must match the plain run byte for byte; no trace line may leak into it.
    EXPECT_EQ(r.out, std::string(format) == "json" ? "[\"web01.app.prod\",\"web01.app.blue\",\"web01.stage.test\"]\n"
                                                   : "web01.app.prod\nweb01.app.blue\nweb01.stage.test\n");
    // find rather than equality: other trace lines may surround this one, but the request line
    // must show the sandbox URL joined with the project path.
    EXPECT_NE(r.err.find("[DEBUG] Request URL = " + sandbox_.url() + "/ws/project/shop/list\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.status, 0);
  }
}

// The sandbox's fixture fills every member of every record: each comes back
// under its name and with its type.
TEST_F(FormatsAgainstSandbox, JsonCarriesEveryMemberOfTheFixture) {
  // The fixture is read from the source tree. ASSERT stops the test before a null pointer would
  // reach std::string.
  const char* source = std::getenv("PX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const nlohmann::json fixture =
      nlohmann::json::parse(testsupport::readFile(std::string(source) + "/sandbox/fixture.json"));
  // The fixture's members that are no part of the listed document go; a
  // nested record it leaves out is null.
  const auto listed = [](nlohmann::json list, std::initializer_list<const char*> extra) {
    for (auto& entry : list) {
      for (const char* member : extra) entry.erase(member);
      if (!entry.contains("pluginDataSet")) entry["pluginDataSet"] = nullptr;
    }
    return list;
  };
  // Servers lose their nested installations, and projects lose packages and targets. Job plans
  // must match the fixture whole.
  EXPECT_EQ(jsonOf({"listServers", "-o", "json"}), listed(fixture["servers"], {"installations"}));
  EXPECT_EQ(jsonOf({"listProjects", "-o", "json"}), listed(fixture["projects"], {"packages", "targets"}));
  EXPECT_EQ(jsonOf({"listJobPlans", "-o", "json"}), fixture["jobPlans"]);
  // Relies on web01 being the first server in the fixture, since only servers[0] is compared.
  EXPECT_EQ(jsonOf({"listInstallations", "web01", "-o", "json"}), fixture["servers"][0]["installations"]);
}

// Answers only a server inside the test gives.
class FormatsAgainstFakeServer : public testing::Test {
 protected:
  void serve(const std::string& path, int status, const std::string& body) {
    // Captures by copy because the handler runs on the server's thread after serve has returned,
    // when the reference parameters no longer exist.
    const auto answer = [=](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      // Every answer is labelled application/xml, the HTML pages included, so px's handling cannot
      // depend on the content type.
      res.set_content(body, "application/xml");
    };
    server_.server().Get(path, answer);
    server_.server().Put(path, answer);
    ASSERT_TRUE(server_.start());
    // px reads its session from .plexaro in the home directory given to runPx.
    testsupport::writeFile(home_.path() + "/.plexaro",
                           testsupport::loginFileFor("127.0.0.1:" + std::to_string(server_.port()), "/H", "tok"));
  }
  testsupport::FakeServer server_;
  testsupport::TempDir home_;
};

// Tabs, line feeds, carriage returns and backslashes escaped in tsv; the
// controls a table hides shown as U+FFFD; wide and combining characters kept.
// JSON carries every character, escaped as JSON escapes it.
TEST_F(FormatsAgainstFakeServer, HostileCells) {
  // The first name holds a tab as a character reference. The description holds a line feed, a
  // carriage return, one backslash (written "\\" in C++) and raw bytes. The second project has an
  // empty name and no description.
  serve("/H/ws/project/list", 200,
        "<Projects><Project><name>a&#9;b</name>"
        "<description>l1&#10;l2&#13;\\end\x7f\xc2\x9b\xe2\x80\xae|\xe8\xa1\xa8"
        "e\xcc\x81</description>"
        "</Project><Project><name></name></Project></Projects>");
  // U+FFFD encoded as UTF-8, three bytes.
  const std::string fffd = "\xef\xbf\xbd";
  // tsv turns tab, LF, CR and backslash into two-character escapes, and each of three byte
  // sequences into one U+FFFD. The second row is a lone tab, so the empty name and the missing
  // description look alike. JSON escapes only those four and passes the other bytes through. The
  // missing description is null while the empty name is "".
  expectRuns(home_.path(),
             {
                 {{"listProjects", "-o", "tsv"},
                  "a\\tb\tl1\\nl2\\r\\\\end" + fffd + fffd + fffd +
                      "|\xe8\xa1\xa8"
                      "e\xcc\x81\n\t\n",
                  "",
                  0},
                 {{"listProjects", "-o", "json"},
                  "[{\"createDate\":null,\"description\":\"l1\\nl2\\r\\\\end\x7f\xc2\x9b\xe2\x80\xae|\xe8\xa1\xa8"
                  "e\xcc\x81\",\"enabled\":null,\"logDirectory\":null,\"name\":\"a\\tb\",\"optlock\":null,"
                  "\"orchestrationFileName\":null,\"owner\":null,\"pluginDataSet\":null},"
                  "{\"createDate\":null,\"description\":null,\"enabled\":null,\"logDirectory\":null,\"name\":\"\","
                  "\"optlock\":null,\"orchestrationFileName\":null,\"owner\":null,\"pluginDataSet\":null}]\n",
                  "",
                  0},
             });
}

// A member the server left out is null, one it sent empty is "" (an empty
// boolean false), in nested records and list entries too; each record,
// nested ones included, starts with nothing carried. tsv shows both alike.
TEST_F(FormatsAgainstFakeServer, LeftOutMembersAreNullEmptyOnesEmpty) {
  // Builds a handler that owns its body and leaves the status at its default.
  const auto answer = [](std::string body) {
    return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/xml"); };
  };
  // Tags left empty become "" (serverEnabled becomes false) and absent ones null. An empty <key/>
  // makes a list entry whose other members are null. The second server, with only hostname, gets
  // empty lists and a null pluginDataSet.
  server_.server().Get("/H/ws/server/list",
                       answer("<Servers><Server><buildStore/><displayname>S</displayname>"
                              "<environmentProperties><key/></environmentProperties><hostnames>h</hostnames>"
                              "<pluginDataSet><pluginData></pluginData></pluginDataSet><serverEnabled/></Server>"
                              "<Server><hostname>x</hostname></Server></Servers>"));
  // The second project's owner has only <username/>. Every other owner member is null, which shows
  // nothing is carried over from the first project's owner.
  server_.server().Get(
      "/H/ws/project/list",
      answer("<Projects><Project><name>p</name><optlock>3</optlock><owner><description>d</description>"
             "<email>e</email><enabled>true</enabled><firstname>f</firstname><lastname>l</lastname>"
             "<optlock>1</optlock><sourceType>false</sourceType><username>u</username></owner></Project>"
             "<Project><description/><owner><username/></owner></Project></Projects>"));
  // id 0 must come out as 0 rather than null, and the empty name as "".
  server_.server().Get("/H/ws/deployment/jobPlan/list",
                       answer("<JobPlans><JobPlan><id>0</id><name/></JobPlan></JobPlans>"));
  // Called last because it starts the server; the three routes above must be registered first.
  // Attributes of envType become members: live="" gives "", and a missing attribute gives null.
  serve("/H/ws/environment/web01/list", 200,
        "<environments><environment><envType live=\"\"><configurationApprovalGroup>g</configurationApprovalGroup>"
        "</envType><name>app</name><validated>true</validated></environment>"
        "<environment><envType name=\"n\"/></environment></environments>");
  // Tail of the second installation, where every member after envType is null. It includes the
  // closing brace of that object.
  const std::string allNull =
      "\"envTypeName\":null,\"environmentEnabled\":null,\"hostname\":null,\"id\":null,\"name\":null,"
      "\"optlock\":null,\"owner\":null,\"serverDisplayName\":null,\"snapshotsPath\":null,\"validated\":null}";
  expectRuns(
      home_.path(),
      {
          {{"listServers", "-o", "json"},
           "[{\"buildStore\":\"\",\"displayname\":\"S\",\"environmentProperties\":[{\"id\":null,\"key\":\"\","
           "\"value\":null}],\"hostname\":null,\"hostnames\":[\"h\"],\"optlock\":null,\"pluginDataSet\":{\"id\":null,"
           "\"pluginData\":\"\"},\"product\":null,\"serverEnabled\":false,\"version\":null},"
           "{\"buildStore\":null,\"displayname\":null,\"environmentProperties\":[],\"hostname\":\"x\",\"hostnames\":[],"
           "\"optlock\":null,\"pluginDataSet\":null,\"product\":null,\"serverEnabled\":null,\"version\":null}]\n",
           "",
           0},
          {{"listServers", "-o", "tsv"}, "S\th\t \tfalse\n\t\t \tfalse\n", "", 0},
          {{"listProjects", "-o", "json"},
           "[{\"createDate\":null,\"description\":null,\"enabled\":null,\"logDirectory\":null,\"name\":\"p\","
           "\"optlock\":3,\"orchestrationFileName\":null,\"owner\":{\"description\":\"d\",\"email\":\"e\","
           "\"enabled\":true,\"firstname\":\"f\",\"lastname\":\"l\",\"optlock\":1,\"sourceType\":false,"
           "\"username\":\"u\"},\"pluginDataSet\":null},"
           "{\"createDate\":null,\"description\":\"\",\"enabled\":null,\"logDirectory\":null,\"name\":null,"
           "\"optlock\":null,\"orchestrationFileName\":null,\"owner\":{\"description\":null,\"email\":null,"
           "\"enabled\":null,\"firstname\":null,\"lastname\":null,\"optlock\":null,\"sourceType\":null,"
           "\"username\":\"\"},\"pluginDataSet\":null}]\n",
           "",
           0},
          {{"listJobPlans", "-o", "json"},
           "[{\"description\":null,\"id\":0,\"name\":\"\",\"planData\":null,\"securityName\":null}]\n",
           "",
           0},
          {{"listInstallations", "web01", "-o", "json"},
           "[{\"envType\":{\"live\":\"\",\"name\":null,\"configurationApprovalGroup\":\"g\"},"
           "\"envTypeName\":null,\"environmentEnabled\":null,\"hostname\":null,\"id\":null,\"name\":\"app\","
           "\"optlock\":null,\"owner\":null,\"serverDisplayName\":null,\"snapshotsPath\":null,\"validated\":true},"
           "{\"envType\":{\"live\":null,\"name\":\"n\",\"configurationApprovalGroup\":null}," +
               allNull + "]\n",
           "",
           0},
      });
}

// A refused run (400) still writes its page, as sent, and ends with 1.
TEST_F(FormatsAgainstFakeServer, RefusedPageIsWrittenWithItsStatus) {
  // Status 400 with an HTML page. Each li's two spans become a label/value item, and the identical
  // items are both kept rather than merged.
  serve("/H/ws/deployment/jobPlan/run/5", 400,
        "<html><body><div/><div><div><ul><li><span>Error</span><span>Job plan 5 is disabled</span></li>"
        "<li><span>Error</span><span>Job plan 5 is disabled</span></li></ul></div></div></body></html>");
  expectRuns(
      home_.path(),
      {
          {{"startJobPlan", "5", "-o", "json"},
           "{\"status\":400,\"items\":[{\"label\":\"Error\",\"value\":\"Job plan 5 is disabled\"},"
           "{\"label\":\"Error\",\"value\":\"Job plan 5 is disabled\"}]}\n",
           "",
           1},
          {{"startJobPlan", "5", "-o", "tsv"}, "Error\tJob plan 5 is disabled\nError\tJob plan 5 is disabled\n", "", 1},
      });
}

// An empty list is still a complete document in json. In tsv it is no output at all: no blank line
// and nothing on standard error.
TEST_F(FormatsAgainstFakeServer, EmptyList) {
  serve("/H/ws/server/list", 200, "<Servers/>");
  expectRuns(home_.path(), {
                               {{"listServers", "-o", "json"}, "[]\n", "", 0},
                               {{"listServers", "-o", "tsv"}, "", "", 0},
                           });
}

// A failure without a page: nothing on standard output, the table format's
// lines on standard error, the same exit status.
TEST_F(FormatsAgainstFakeServer, FailuresWithoutAPage) {
  // A 500 reply produces the refusal text built from server_.url("/H"). Its body is never shown.
  serve("/H/ws/server/list", 500, "<html>stack trace</html>");
  // Added after serve has started the server, so the route is registered while the server is
  // already running.
  server_.server().Get("/H/ws/deployment/jobPlan/list", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<JobPlans><JobPlan><id>x</id></JobPlan></JobPlans>", "application/xml");
  });
  // Ends with an empty line, as the session messages in the tests without a session do.
  const std::string refused = "Unable to connect to server '" + server_.url("/H") +
                              "'.\nServer returned response code 500: Internal Server Error\n"
                              "Please, perform a new login before requesting any action.\n\n";
  std::vector<Case> cases;
  // Both formats get the same rows, so the error text and exit status must not depend on -o.
  for (const char* format : {"json", "tsv"}) {
    cases.push_back({{"listServers", "-o", format}, "", refused, 1});
    // The id is not an integer, so the whole listing fails with the parser's message instead of
    // printing part of the list.
    cases.push_back({{"listJobPlans", "-o", format}, "", "parsing integer \"x\": invalid syntax\n", 1});
    // ".." and a non-numeric job plan id are rejected before any request is made, with an empty
    // line after the message.
    cases.push_back({{"listInstallations", "..", "-o", format},
                     "",
                     "Invalid server name '..'\nThe server name cannot be '.' or '..'.\n\n",
                     1});
    cases.push_back(
        {{"startJobPlan", "x", "-o", format}, "", "Invalid job plan ID provided, it must be a numeric value.\n\n", 1});
  }
  expectRuns(home_.path(), cases);
}

// The formats stream: the first record is written while the server still
// holds back the end of the list, which it sends only once px has written it.
TEST(FormatsStream, FirstRecordBeforeTheLastIsRead) {
  // Each pair is a format and the exact text of its first record. For json that is only the
  // opening of the first object, because more of it need not be written yet.
  for (const auto& [format, firstRecord] : {std::pair<std::string, std::string>{"tsv", "S0\th0\t \tfalse\n"},
                                            {"json", "[{\"buildStore\":null,\"displayname\":\"S0\","}}) {
    SCOPED_TRACE(format);
    // Shared between the server's thread and the test's thread. seen is read and written only
    // under mutex.
    std::mutex mutex;
    std::condition_variable changed;
    bool seen = false;
    testsupport::FakeServer server;
    // Captures the locals by reference. They outlive every request because they are declared
    // before server and are destroyed after it.
    server.server().Get("/H/ws/server/list", [&](const httplib::Request&, httplib::Response& res) {
      // Not a type the test server would compress: compression holds data back.
      res.set_chunked_content_provider("application/octet-stream", [&](std::size_t, httplib::DataSink& sink) {
        // More than any output buffer holds, then the wait for the first record.
        std::string head = "<Servers>";
        // 2000 records in one chunk, then a wait of up to 120 s. If px printed only after reading
        // the whole list, readUntil would time out first and the comparison below would fail.
        for (int i = 0; i < 2000; ++i) {
          head += "<Server><displayname>S" + std::to_string(i) + "</displayname><hostnames>h" + std::to_string(i) +
                  "</hostnames></Server>";
        }
        sink.write(head.data(), head.size());
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers spurious wakeups and a seen set before the wait began.
        changed.wait_for(lock, std::chrono::seconds(120), [&] { return seen; });
        // The last record has only a displayname, which gives the empty columns expected at the
        // end.
        const std::string tail = "<Server><displayname>last</displayname></Server></Servers>";
        sink.write(tail.data(), tail.size());
        sink.done();
        return true;
      });
    });
    ASSERT_TRUE(server.start());
    testsupport::TempDir home;
    testsupport::writeFile(home.path() + "/.plexaro",
                           testsupport::loginFileFor("127.0.0.1:" + std::to_string(server.port()), "/H", "tok"));
    testsupport::ProcessOptions options;
    options.env = testsupport::baseEnvironment(home.path());
    testsupport::BackgroundProcess px({testsupport::pxBinary(), "listServers", "-o", format}, options);
    // Compared to firstRecord exactly, so nothing may come before the first record.
    const std::optional<std::string> first = px.readUntil(firstRecord, 120);
    {
      // Set under the lock and notified after it is released, so the handler's predicate sees the
      // change when it wakes.
      std::lock_guard<std::mutex> lock(mutex);
      seen = true;
    }
    changed.notify_all();
    EXPECT_EQ(first, firstRecord);
    // Waits for the end of the document so the process has finished writing before the next
    // iteration.
    const std::optional<std::string> end = px.readUntil(format == "json" ? "}]\n" : "last\t\t \tfalse\n", 120);
    EXPECT_TRUE(end.has_value());
  }
}

TEST(FormatsWithoutSession, FailuresAndStates) {
  // A fresh home has no .plexaro, so no session exists.
  testsupport::TempDir home;
  const std::string noSession = "No login session found!\nPlease, perform a login before requesting any action.\n\n";
  // A missing session fails commands with status 1. status still succeeds: json leaves out url and
  // userName, and tsv leaves four empty columns.
  expectRuns(home.path(), {
                              {{"listServers", "-o", "json"}, "", noSession, 1},
                              {{"deploy", "p", "s.i.c", "-o", "tsv"}, "", noSession, 1},
                              {{"status", "-o", "json"}, "{\"state\":\"none\",\"source\":\"loginFile\"}\n", "", 0},
                              {{"status", "-o", "tsv"}, "none\t\t\t\tloginFile\n", "", 0},
                          });
  // A login file that is not JSON makes status report invalid and makes commands fail with a
  // different message.
  testsupport::writeFile(home.path() + "/.plexaro", "{not json");
  expectRuns(home.path(), {
                              {{"status", "-o", "json"}, "{\"state\":\"invalid\",\"source\":\"loginFile\"}\n", "", 0},
                              {{"listProjects", "-o", "tsv"},
                               "",
                               "Invalid login session found!\nPlease, perform a new login before requesting any "
                               "action.\n\n",
                               1},
                          });
  // Nothing listens on port 1.
  testsupport::writeFile(home.path() + "/.plexaro", testsupport::loginFileFor("127.0.0.1:1", "/H", "tok"));
  const testsupport::ProcessResult r = runPx(home.path(), {"status", "-o", "json"});
  const nlohmann::json state = nlohmann::json::parse(r.out);
  // unreachable still exits 0 and carries the URL built from the file. The error text is only
  // required to be non-empty, since its wording comes from the failed connection.
  EXPECT_EQ(state["state"], "unreachable");
  EXPECT_EQ(state["url"], "http://127.0.0.1:1/H");
  EXPECT_FALSE(state["error"].get<std::string>().empty());
  EXPECT_EQ(r.status, 0);
  const testsupport::ProcessResult listed = runPx(home.path(), {"listServers", "-o", "json"});
  EXPECT_EQ(listed.out, "");
  // Only the first line is fixed; the rest of the message is not checked.
  EXPECT_TRUE(listed.err.starts_with("Unable to connect to server 'http://127.0.0.1:1/H'.\n")) << listed.err;
  EXPECT_EQ(listed.status, 1);
}

// Only the three names, in lower case, before anything else happens (no
// empty line, no session looked for), on each of the eight commands.
TEST(OutputFlag, ValuesAreCheckedFirst) {
  // No login file exists, so failing with only the format message shows that the session was never
  // looked up. Unlike the session messages, there is no trailing empty line.
  testsupport::TempDir home;
  std::vector<Case> cases;
  // Upper and mixed case, the empty value and a trailing space are all rejected, and the value is
  // quoted exactly as given.
  for (const char* value : {"XML", "JSON", "Table", "", "tsv ", "yaml"}) {
    cases.push_back({{"listServers", "-o", value},
                     "",
                     "Error: invalid output format \"" + std::string(value) + "\": use table, json or tsv\n",
                     1});
  }
  // The seven other commands with the --output= form, which makes eight commands in all with
  // listServers.
  for (const char* command :
       {"listProjects", "listJobPlans", "listInstallations", "listTargets", "deploy", "startJobPlan", "status"}) {
    cases.push_back(
        {{command, "--output=csv"}, "", "Error: invalid output format \"csv\": use table, json or tsv\n", 1});
  }
  expectRuns(home.path(), cases);
}

TEST(OutputFlag, CompletionOffersTheFormats) {
  testsupport::TempDir home;
  // A local shape, because only standard output is checked here; standard error and status are
  // ignored.
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"__complete", "listServers", "-o", ""}, "table\njson\ntsv\n:4\n"},
      {{"__complete", "status", "--output", "t"}, "table\ntsv\n:4\n"},
      {{"__complete", "deploy", "--output=j"}, "--output=json\n:4\n"},
      {{"__complete", "listServers", "--output=x"}, ":4\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runPx(home.path(), c.args).out, c.out) << testing::PrintToString(c.args);
  }
}

}  // namespace
