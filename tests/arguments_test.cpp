// The user's words reach the server as typed, and failures say what failed:
// names and values with bytes that URLs treat specially, answers with a
// status the command does not accept, the trace of a request that failed, and
// output that cannot be written.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/fake_server.h"
#include "support/logged_in_sandbox.h"
#include "support/px_runner.h"
#include "support/raw_server.h"
#include "support/sandbox.h"

namespace {

using testsupport::ProcessResult;
using testsupport::readFile;
using testsupport::runPx;

// Names and values a user may type that mean something in a URL: escapes,
// separators of the path and the query, the fragment mark, the form-encoded
// space, control bytes and non-ASCII text (all of it UTF-8, so that the
// request log can show it). None holds a ".", so that each can also stand in
// a target part.
const std::vector<std::string> kHostile = {
    "Tr0ub&dor",
    "50%41",
    "%",
    "%zz",
    "%2F",
    "a+b",
    "a b",
    "x#y",
    "p/q",
    "q?r",
    "semi;colon",
    "k=v=w",
    "tab\there",
    "line\nbreak",
    "cr\rlf",
    "\x01\x1f\x7f",
    "caf\xC3\xA9",
    "\xE6\x97\xA5\xE6\x9C\xAC",
    "'\"<>\\^`{|}[]",
    "~!$'()*,;=:@/?",
    "x-_~",
    "",
};

class Faithful : public testsupport::LoggedInSandbox {
 protected:
  std::vector<nlohmann::json> requests() const { return sandbox_.requests(); }
};

// "&" no longer splits an item, "%41" is no escape; ordinary bytes go out as
// they are written, so that the trace shows them as before ("?" is escaped:
// a second "?" in a request target is refused by some servers).
TEST_F(Faithful, DeployItemsArriveWhole) {
  const std::string url = "@@URL@@=http://h:1/a?b;c,d(e)*!$'~";
  const std::string urlSent = "@@URL@@=http://h:1/a%3Fb;c,d(e)*!$'~";
  auto r = px({"deploy", "-d", "shop", "rel-7", "web01.app.prod", "@@DB_PASS@@=Tr0ub&dor", "@@RATIO@@=50%41", url});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("[DEBUG] Request URL = " + sandbox_.url() +
                       "/ws/deployment/shop/runjob/deploy/web01/app/prod?packageName=rel-7"
                       "&dictionaryItem=@@DB_PASS@@=Tr0ub%26dor&dictionaryItem=@@RATIO@@=50%2541"
                       "&dictionaryItem=" +
                       urlSent + "\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("| Status:          | STARTED"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("| Dictionary item: | @@DB_PASS@@=Tr0ub&dor "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("|                  | @@RATIO@@=50%41 "), std::string::npos) << r.out;
  auto request = lastRequest();
  EXPECT_EQ(request["parameters"], nlohmann::json::array({{"packageName", "rel-7"},
                                                          {"dictionaryItem", "@@DB_PASS@@=Tr0ub&dor"},
                                                          {"dictionaryItem", "@@RATIO@@=50%41"},
                                                          {"dictionaryItem", url}}));
}

// A "#" in the target no longer cuts off the package: the server sees the
// whole last part and the package asked for, and does not know that target.
TEST_F(Faithful, HashInTargetKeepsThePackage) {
  auto r = px({"deploy", "shop", "rel-6", "web01.app.prod#x"});
  EXPECT_EQ(r.out,
            "\nInvalid target name 'web01.app.prod#x'\nPlease check the server and the "
            "installation names.\n\n");
  EXPECT_EQ(r.status, 1);
  auto request = lastRequest();
  EXPECT_EQ(request["segments"].back(), "prod#x");
  EXPECT_EQ(request["parameters"], nlohmann::json::parse(R"([["packageName","rel-6"]])"));
}

TEST_F(Faithful, EveryHostileWordArrivesAsTyped) {
  for (const std::string& word : kHostile) {
    SCOPED_TRACE(testing::PrintToString(word));
    // An item holds one "=" only.
    std::vector<std::string> items;
    if (word.find('=') == std::string::npos) items = {"@@K@@=" + word, "@@L@@=" + word + word};
    std::vector<std::string> args = {"deploy", word, word, word + "." + word + ".c"};
    args.insert(args.end(), items.begin(), items.end());
    px(args);
    auto deploy = lastRequest();
    const nlohmann::json segments = deploy["segments"];
    ASSERT_EQ(segments.size(), 10u) << deploy["path"];
    EXPECT_EQ(segments[4], word);
    EXPECT_EQ(segments[7], word);
    EXPECT_EQ(segments[8], word);
    EXPECT_EQ(segments[9], "c");
    nlohmann::json parameters = nlohmann::json::array({{"packageName", word}});
    for (const auto& item : items) parameters.push_back({"dictionaryItem", item});
    EXPECT_EQ(deploy["parameters"], parameters) << deploy["query"];

    px({"listTargets", word});
    auto targets = lastRequest();
    ASSERT_EQ(targets["segments"].size(), 6u) << targets["path"];
    EXPECT_EQ(targets["segments"][4], word);
    EXPECT_EQ(targets["query"], "");

    px({"listInstallations", word});
    auto installations = lastRequest();
    ASSERT_EQ(installations["segments"].size(), 6u) << installations["path"];
    EXPECT_EQ(installations["segments"][4], word);
    EXPECT_EQ(installations["query"], "");
  }
}

// "." and ".." as a name would move along the path (before sending, or on a
// server that decodes escaped dots before it resolves): they are refused
// before anything is sent.
TEST_F(Faithful, DotNamesAreRefused) {
  const std::size_t before = requests().size();
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"listTargets", ".."}, "\nInvalid project name '..'\nThe project name cannot be '.' or '..'.\n\n"},
      {{"listTargets", "."}, "\nInvalid project name '.'\nThe project name cannot be '.' or '..'.\n\n"},
      {{"listInstallations", ".."}, "\nInvalid server name '..'\nThe server name cannot be '.' or '..'.\n\n"},
      {{"deploy", "..", "web01.app.prod"}, "\nInvalid project name '..'\nThe project name cannot be '.' or '..'.\n\n"},
  };
  for (const auto& c : cases) {
    auto r = px(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 1);
  }
  EXPECT_EQ(requests().size(), before);
  // Dots inside a longer name are ordinary.
  px({"listTargets", "..."});
  EXPECT_EQ(lastRequest()["segments"][4], "...");
}

// Every listing, page and session command meets an unaccepted status the
// same way, whatever the code, and names it.
TEST(UnacceptedStatus, NamesTheCode) {
  const std::vector<std::vector<std::string>> commands = {{"listServers"},       {"listInstallations", "s"},
                                                          {"listTargets", "p"},  {"deploy", "p", "s.i.c"},
                                                          {"startJobPlan", "7"}, {"status"}};
  const std::pair<int, std::string> codes[] = {
      {500, "Internal Server Error"}, {503, "Service Unavailable"}, {414, "Request URI Too Long"}, {299, ""}};
  for (const auto& [code, phrase] : codes) {
    testsupport::FakeServer server;
    auto handler = [code](const httplib::Request&, httplib::Response& res) {
      res.status = code;
      res.set_content("<html>busy</html>", "text/html");
    };
    server.server().Get(".*", handler);
    server.server().Put(".*", handler);
    ASSERT_TRUE(server.start());
    testsupport::TempDir home;
    testsupport::writeFile(home.path() + "/.plexaro",
                           testsupport::loginFileFor("127.0.0.1:" + std::to_string(server.port()), "/H", "tok"));
    for (const auto& args : commands) {
      SCOPED_TRACE(args[0] + " " + std::to_string(code));
      auto r = runPx(home.path(), args);
      EXPECT_EQ(r.out, "\nUnable to connect to server '" + server.url("/H") + "'.\nServer returned response code " +
                           std::to_string(code) + ": " + phrase +
                           "\nPlease, perform a new login before requesting any action.\n\n");
      EXPECT_EQ(r.status, args[0] == "status" ? 0 : 1);
    }
  }
}

// With --debug, a request that fails in the HTTP client shows why, after the
// request lines, with the URL's password masked.
TEST(FailedRequestTrace, ShowsTheReason) {
  testsupport::TempDir home;
  testsupport::RefusingPort port;
  const std::string hostPort = "127.0.0.1:" + std::to_string(port.port());
  auto r = runPx(home.path(), {"login", "--debug", "--url", "http://ann:s3cr3t@" + hostPort + "/Halvorin"});
  const std::string head =
      "[DEBUG] Authentication token = ********\n[DEBUG] Request error = Post \"http://ann:********@" + hostPort +
      "/Halvorin/ws/user/create/token\": ";
  const std::size_t at = r.out.find(head);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find_first_not_of('\n', at + head.size()), at + head.size()) << r.out;
  EXPECT_EQ(r.out.find("s3cr3t"), std::string::npos) << r.out;
  EXPECT_EQ(r.status, 1);

  testsupport::writeFile(home.path() + "/.plexaro", testsupport::loginFileFor(hostPort, "/Halvorin", "tok"));
  r = runPx(home.path(), {"listServers", "-d"});
  // The trace line and the reaction name the same failure.
  const std::string trace = "[DEBUG] Request error = ";
  const std::size_t line = r.out.find("[DEBUG] Authentication token = ********\n" + trace);
  ASSERT_NE(line, std::string::npos) << r.out;
  const std::size_t start = r.out.find(trace, line) + trace.size();
  const std::string error = r.out.substr(start, r.out.find('\n', start) - start);
  EXPECT_TRUE(error.starts_with("Get \"http://" + hostPort + "/Halvorin/ws/server/list\": ")) << error;
  EXPECT_TRUE(r.out.ends_with("'.\n" + error + "\n\n")) << r.out;
}

// Output that cannot be written is a failure, reported with the system's
// reason: a full disk, or a standard output that is closed.
TEST_F(Faithful, WriteErrorsAreReported) {
  const std::vector<std::vector<std::string>> commands = {{"listServers"}, {"logout"}, {"--help"}};
  const std::pair<const char*, const char*> cases[] = {{">/dev/full", "No space left on device"},
                                                       {">&-", "Bad file descriptor"}};
  for (const auto& [redirect, reason] : cases) {
    for (const auto& args : commands) {
      SCOPED_TRACE(std::string(redirect) + " " + args[0]);
      std::vector<std::string> argv = {"/bin/sh", "-c", std::string("exec \"$0\" \"$@\" ") + redirect,
                                       testsupport::pxBinary()};
      argv.insert(argv.end(), args.begin(), args.end());
      testsupport::ProcessOptions options;
      options.env = testsupport::baseEnvironment(home_.path());
      ProcessResult r = testsupport::runProcess(argv, options);
      EXPECT_EQ(r.err, std::string("Error: cannot write to standard output: ") + reason + "\n");
      EXPECT_EQ(r.status, 1);
    }
    // logout ran: log in again for the next round.
    ASSERT_EQ(px({"login", "--url", sandbox_.url()}).status, 0);
  }
}

}  // namespace
