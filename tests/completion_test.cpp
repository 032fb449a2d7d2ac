// Completion of the server's names end to end: px answering completion
// requests with the names px-sandbox lists, and, whenever those names cannot
// be had, the answer px gives without them, within two seconds and with
// nothing else on either stream.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/logged_in_sandbox.h"
#include "support/px_runner.h"
#include "support/raw_server.h"
#include "support/sandbox.h"

namespace {

using testsupport::AfterScript;
using testsupport::ProcessResult;
using testsupport::RawServer;
using testsupport::readFile;
using Args = std::vector<std::string>;

constexpr auto kBudget = std::chrono::seconds(2);
const std::string kFileNamesAllowed = "Completion ended with directive: default (file completion)\n";
const std::string kNoFileNames = "Completion ended with directive: no file completion\n";

struct Timed {
  ProcessResult result;
  std::chrono::steady_clock::duration took;
};

// The login file's bytes and modification time.
std::string loginFileState(const std::string& home) {
  const std::string path = home + "/.plexaro";
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "(none)";
  return readFile(path) + "@" + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

// Runs px with `args` in `home` and checks what every completion request
// must hold: status 0, the login file untouched.
Timed complete(const std::string& home, const Args& args) {
  const std::string before = loginFileState(home);
  const auto start = std::chrono::steady_clock::now();
  ProcessResult r = testsupport::runPxWith({.home = home, .args = args, .timeoutSeconds = 20});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(loginFileState(home), before);
  return {r, took};
}

class CompletionAgainstSandbox : public testsupport::LoggedInSandbox {
 protected:
  // The requests the sandbox received, without the connections' ports.
  std::vector<nlohmann::json> requests() const {
    std::vector<nlohmann::json> out = sandbox_.requests();
    for (nlohmann::json& request : out) {
      for (const char* local : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"}) {
        request["headers"].erase(local);
      }
    }
    return out;
  }
};

TEST_F(CompletionAgainstSandbox, OffersTheServersNames) {
  const std::string projects =
      "shop\tOnline shop front end\nbilling\tInvoices & payment batch\nreports\tMonthly <management> reports\n";
  const std::string jobPlans = "7\tNightly rollout\n12\tDatabase patch window\n42\tFull release\n";
  const struct {
    Args args;
    std::string out;
  } cases[] = {
      {{"__complete", "deploy", ""}, projects + ":4\n"},
      {{"__complete", "deploy", "sh"}, "shop\tOnline shop front end\n:4\n"},
      {{"__complete", "deploy", "x"}, ":4\n"},
      {{"__complete", "deploy", "shop", ""}, ":4\n"},
      {{"__complete", "deploy", "shop", "rel-7", "web01.app."}, "web01.app.prod\nweb01.app.blue\n:4\n"},
      {{"__complete", "deploy", "billing", "rel-1", ""}, "db01.orcl.prod\nbatch01.jobs.nightly\n:4\n"},
      {{"__complete", "deploy", "reports", "r1", ""}, ":4\n"},
      {{"__complete", "deploy", "shop", "rel-7", "web01.app.prod", ""}, ":4\n"},
      {{"__complete", "deploy", "shop", "rel-7", "web01.app.prod", "@@PORT@@=1", "@@"}, ":4\n"},
      // A project the server does not know has no targets to offer.
      {{"__complete", "deploy", "nosuch", "rel-7", ""}, ":0\n"},
      {{"__complete", "deploy", "nosuch", ""}, ":0\n"},
      {{"__complete", "listTargets", "b"}, "billing\tInvoices & payment batch\n:4\n"},
      {{"__complete", "listTargets", "shop", ""}, ":0\n"},
      {{"__complete", "listInstallations", ""}, "web01\tWeb server 1\ndb01\tDatabase\nbatch01\tBatch host\n:4\n"},
      {{"__complete", "listInstallations", "d"}, "db01\tDatabase\n:4\n"},
      {{"__complete", "startJobPlan", ""}, jobPlans + ":4\n"},
      {{"__complete", "startJobPlan", "4"}, "42\tFull release\n:4\n"},
      {{"__completeNoDesc", "startJobPlan", ""}, "7\n12\n42\n:4\n"},
      {{"__completeNoDesc", "deploy", "shop", "rel-7", "w"}, "web01.app.prod\nweb01.app.blue\nweb01.stage.test\n:4\n"},
      // The debug flag of the command line being completed is not applied.
      {{"__complete", "--debug", "startJobPlan", ""}, jobPlans + ":4\n"},
      {{"__complete", "listServers", ""}, ":0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Timed t = complete(home_.path(), c.args);
    EXPECT_EQ(t.result.out, c.out);
    EXPECT_EQ(t.result.err, c.out.ends_with(":4\n") ? kNoFileNames : kFileNamesAllowed);
    EXPECT_LT(t.took, kBudget);
  }
}

// The names come from the very requests the listings send.
TEST_F(CompletionAgainstSandbox, SendsTheListingsRequests) {
  const struct {
    Args listing;
    Args completion;
  } cases[] = {
      {{"listProjects"}, {"__complete", "deploy", ""}},
      {{"listProjects"}, {"__complete", "listTargets", ""}},
      {{"listTargets", "shop"}, {"__complete", "deploy", "shop", "rel-7", ""}},
      {{"listServers"}, {"__complete", "listInstallations", ""}},
      {{"listJobPlans"}, {"__complete", "startJobPlan", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.completion));
    ASSERT_EQ(testsupport::runPx(home_.path(), c.listing).status, 0);
    std::vector<nlohmann::json> sent = requests();
    ASSERT_FALSE(sent.empty());
    sent.push_back(sent.back());  // the completion's request, once
    complete(home_.path(), c.completion);
    EXPECT_EQ(requests(), sent);
  }
}

// Whatever keeps the names away, a completion gives the answer it gives
// without them, in time, and nothing else.
class CompletionWithoutNames : public testing::Test {
 protected:
  // Every word that asks the server, each list once: a server that never
  // answers costs the whole budget per request.
  void expectDefaultAnswers(const std::string& situation, bool everyWord = true) {
    const std::vector<Args> everyKind = {
        {"__complete", "deploy", "sh"},
        {"__complete", "deploy", "shop", "rel-7", "web01.app."},
        {"__complete", "listInstallations", ""},
        {"__completeNoDesc", "startJobPlan", ""},
    };
    std::vector<Args> requests = everyKind;
    if (everyWord) {
      requests.insert(requests.end(), {{"__complete", "deploy", "shop", ""},
                                       {"__complete", "deploy", "shop", "rel-7", "web01.app.prod", "@@A@@=1", ""},
                                       {"__complete", "listTargets", ""}});
    }
    for (const Args& args : requests) {
      SCOPED_TRACE(situation + ": " + testing::PrintToString(args));
      const Timed t = complete(home_.path(), args);
      EXPECT_EQ(t.result.out, ":0\n");
      EXPECT_EQ(t.result.err, kFileNamesAllowed);
      EXPECT_LT(t.took, kBudget);
    }
  }
  void logInTo(const std::string& root) {
    testsupport::writeFile(home_.path() + "/.plexaro",
                           testsupport::loginFileFor(root.substr(root.find("://") + 3), "/Halvorin", "tok"));
  }

  testsupport::TempDir home_;
};

TEST_F(CompletionWithoutNames, NoSessionOrAnInvalidOne) {
  expectDefaultAnswers("no login file");
  for (const char* content : {"", "{not json", "null", "{\"url\": 5}"}) {
    testsupport::writeFile(home_.path() + "/.plexaro", content);
    expectDefaultAnswers(std::string("login file ") + testing::PrintToString(content));
  }
}

TEST_F(CompletionWithoutNames, SandboxStopped) {
  testsupport::Sandbox sandbox;
  ASSERT_TRUE(sandbox.running()) << sandbox.startLine();
  ASSERT_EQ(testsupport::runPx(home_.path(), {"login", "--url", sandbox.url()}).status, 0);
  sandbox.stop();
  expectDefaultAnswers("sandbox stopped");
}

// `data` as one piece of a chunked body.
std::string chunk(const std::string& data) {
  std::ostringstream out;
  out << std::hex << data.size() << "\r\n" << data << "\r\n";
  return out.str();
}

TEST_F(CompletionWithoutNames, ServerThatDoesNotAnswerWithAList) {
  const struct {
    const char* situation;
    std::string bytes;  // written once the request is read, then the connection is held open
  } cases[] = {
      {"never answers", ""},
      {"answers in part",
       "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 100000\r\n\r\n<Servers><Server>"},
      {"a list that never ends", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                     chunk("<Servers><Server><hostname>web01</hostname></Server>")},
      {"not a document", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 5\r\n\r\nhello"},
      {"refused", "HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\n\r\n"},
      {"moved away", "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/\r\nContent-Length: 0\r\n\r\n"},
  };
  for (const auto& c : cases) {
    RawServer server([&c](int fd, const std::string&) {
      testsupport::sendAll(fd, c.bytes);
      return AfterScript::kHold;
    });
    ASSERT_TRUE(server.start());
    logInTo(server.url());
    expectDefaultAnswers(c.situation, false);
  }
}

}  // namespace
