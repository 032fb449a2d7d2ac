// px in a pipeline: a login file chosen by PX_LOGIN_FILE, a session held in
// PX_URL and PX_TOKEN, a time limit for each exchange (PX_TIMEOUT), the
// version lines, and the cause of a login that reached no server.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "support/notice.h"
#include "support/px_runner.h"
#include "support/raw_server.h"
#include "support/sandbox.h"
#include "unicode/uvernum.h"

namespace {

using testsupport::AfterScript;
using testsupport::ProcessResult;
using testsupport::PxRun;
using testsupport::readFile;
using Env = std::map<std::string, std::optional<std::string>>;
using Clock = std::chrono::steady_clock;

using testsupport::kLoggedOut;
using testsupport::loggedIn;
using testsupport::notice;

const std::string kNoSession = "\nNo login session found!\nPlease, perform a login before requesting any action.\n\n";
const std::string kFromEnvironment = "Session from the environment: PX_URL and PX_TOKEN.\n";
const std::string kNoFileToRemove =
    "\n\nThe session comes from PX_URL and PX_TOKEN: there is no login file to remove.\n"
    "Unset both variables to end this session.\n\n";

// Lines of the sandbox's request log that hold `part`.
int logged(const testsupport::Sandbox& sandbox, const std::string& part) {
  int count = 0;
  for (const std::string& line : sandbox.requestLines()) count += line.find(part) != std::string::npos;
  return count;
}

int requestsLogged(const testsupport::Sandbox& sandbox) { return logged(sandbox, "\"method\""); }

// The token of a login file.
std::string tokenIn(const std::string& file) {
  const std::string text = readFile(file);
  const std::size_t at = text.find("\"token\": \"") + 10;
  return text.substr(at, text.find('"', at) - at);
}

// A report with the number the server gave the run replaced: each run of
// deploy and startJobPlan gets a new one.
std::string runNumbered(const std::string& out) {
  return std::regex_replace(out, std::regex("(\\| Id: +\\| )[0-9]+"), "$1N");
}

class Pipeline : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox_.running()) << sandbox_.startLine(); }

  ProcessResult px(const std::vector<std::string>& args, const Env& env = {}, const std::string& cwd = "") {
    return testsupport::runPxWith(PxRun{home_.path(), args, 60, env, cwd});
  }
  // Logs in to `sandbox` writing the login file `file`; gives its token.
  std::string logInTo(const testsupport::Sandbox& sandbox, const std::string& file) {
    const ProcessResult r = px({"login", "--url", sandbox.url()}, {{"PX_LOGIN_FILE", file}});
    EXPECT_EQ(r.status, 0) << r.out;
    return tokenIn(file);
  }
  std::string homeFile() const { return home_.path() + "/.plexaro"; }

  testsupport::Sandbox sandbox_;
  testsupport::TempDir home_;
  testsupport::TempDir work_;
};

// Two servers, one login file each: every command goes to the server of
// the file it is given, and ending one session leaves the other.
TEST_F(Pipeline, TwoServersTwoLoginFiles) {
  testsupport::Sandbox other({"--base-path", "/Other"});
  ASSERT_TRUE(other.running()) << other.startLine();
  const std::string fileA = work_.path() + "/a/session.json";
  std::filesystem::create_directory(work_.path() + "/a");
  // A relative path is taken from the working directory.
  const ProcessResult loginB = px({"login", "--url", other.url()}, {{"PX_LOGIN_FILE", "b.json"}}, work_.path());
  ASSERT_EQ(loginB.out, "\nTrying to log in to '" + other.url() + "'...\n\n" + loggedIn(other.url()));
  const std::string fileB = work_.path() + "/b.json";
  logInTo(sandbox_, fileA);
  EXPECT_FALSE(std::filesystem::exists(homeFile()));
  for (const std::string& file : {fileA, fileB}) {
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 07777, 0600u) << file;
  }

  const ProcessResult listedA = px({"listServers"}, {{"PX_LOGIN_FILE", fileA}});
  EXPECT_EQ(listedA.status, 0) << listedA.out;
  EXPECT_EQ(logged(sandbox_, "server/list"), 1);
  EXPECT_EQ(logged(other, "server/list"), 0);
  const ProcessResult listedB = px({"listServers"}, {{"PX_LOGIN_FILE", fileB}});
  EXPECT_EQ(listedB.out, listedA.out);
  EXPECT_EQ(logged(other, "server/list"), 1);
  EXPECT_EQ(px({"status"}, {{"PX_LOGIN_FILE", fileB}}).out, "\n" + loggedIn(other.url()));
  // Completion asks the server of the file too.
  EXPECT_EQ(px({"__complete", "deploy", "sh"}, {{"PX_LOGIN_FILE", fileB}}).out, "shop\tOnline shop front end\n:4\n");
  EXPECT_EQ(logged(other, "project/list"), 1);
  EXPECT_EQ(logged(sandbox_, "project/list"), 0);

  // An empty value is no value: the home directory's file, which is not there.
  EXPECT_EQ(px({"status"}, {{"PX_LOGIN_FILE", ""}}).out, kNoSession);

  EXPECT_EQ(px({"logout"}, {{"PX_LOGIN_FILE", fileA}}).out, kLoggedOut);
  EXPECT_FALSE(std::filesystem::exists(fileA));
  EXPECT_TRUE(std::filesystem::exists(fileB));
  EXPECT_EQ(px({"status"}, {{"PX_LOGIN_FILE", fileA}}).out, kNoSession);
  EXPECT_EQ(px({"status"}, {{"PX_LOGIN_FILE", fileB}}).out, "\n" + loggedIn(other.url()));
}

// A session held in the environment serves every command exactly as the
// same session in a login file does, with no file in the home directory and
// none written; also without HOME, or with one that cannot be written.
TEST_F(Pipeline, SessionFromTheEnvironment) {
  const std::string file = work_.path() + "/session.json";
  const std::string token = logInTo(sandbox_, file);
  ASSERT_EQ(token.size(), 32u);
  const std::vector<std::vector<std::string>> commands = {
      {"listServers"},
      {"listProjects"},
      {"listJobPlans"},
      {"listInstallations", "web01"},
      {"listTargets", "shop"},
      {"deploy", "shop", "rel-7", "web01.app.prod"},
      {"startJobPlan", "7"},
      {"__complete", "deploy", "sh"},
      {"__complete", "listInstallations", ""},
  };
  const std::string readOnly = work_.path() + "/read-only";
  std::filesystem::create_directory(readOnly);
  chmod(readOnly.c_str(), 0500);
  const std::vector<Env> homes = {{}, {{"HOME", std::nullopt}}, {{"HOME", readOnly}}};
  for (const auto& args : commands) {
    const ProcessResult fromFile = px(args, {{"PX_LOGIN_FILE", file}});
    ASSERT_EQ(fromFile.status, 0) << args[0] << fromFile.out;
    for (Env env : homes) {
      SCOPED_TRACE(args[0] + (env.empty() ? "" : " HOME=" + env.begin()->second.value_or("(unset)")));
      env["PX_URL"] = sandbox_.url();
      env["PX_TOKEN"] = token;
      const ProcessResult fromEnvironment = px(args, env);
      EXPECT_EQ(runNumbered(fromEnvironment.out), runNumbered(fromFile.out));
      EXPECT_EQ(fromEnvironment.status, 0);
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(home_.path()));
  EXPECT_TRUE(std::filesystem::is_empty(readOnly));

  // The environment wins over every login file, and the file is left alone.
  const std::string before = readFile(file);
  const Env session = {{"PX_URL", sandbox_.url()}, {"PX_TOKEN", token}, {"PX_LOGIN_FILE", work_.path() + "/none"}};
  EXPECT_EQ(px({"status"}, session).out, "\n" + kFromEnvironment + loggedIn(sandbox_.url()));
  EXPECT_EQ(px({"status", "-o", "json"}, session).out, "{\"state\":\"accepted\",\"url\":\"" + sandbox_.url() +
                                                           "\",\"userName\":\"\",\"source\":\"environment\"}\n");
  EXPECT_EQ(px({"status", "-o", "tsv"}, session).out, "accepted\t" + sandbox_.url() + "\t\t\tenvironment\n");
  EXPECT_EQ(px({"logout"}, session).out, kNoFileToRemove);
  EXPECT_EQ(px({"logout"}, session).status, 0);
  EXPECT_EQ(px({"listServers"}, session).status, 0);
  EXPECT_EQ(readFile(file), before);
  // A token the server does not know: status checks it and says so.
  const ProcessResult stale = px({"status"}, {{"PX_URL", sandbox_.url()}, {"PX_TOKEN", "not-a-token"}});
  EXPECT_EQ(stale.out, "\n" + kFromEnvironment + "Unable to connect to server '" + sandbox_.url() +
                           "'.\nServer returned response code 401: Unauthorized\n"
                           "Please, perform a new login before requesting any action.\n\n");
  // login still writes the login file.
  const ProcessResult login = px({"login", "--url", sandbox_.url()}, session);
  EXPECT_EQ(login.status, 0) << login.out;
  EXPECT_TRUE(std::filesystem::exists(work_.path() + "/none"));

  // The trace masks the token like a stored one.
  const ProcessResult traced = px({"listServers", "--debug"}, session);
  EXPECT_NE(traced.out.find("[DEBUG] Request header = map[Authorization:[********] Content-Type:[text/xml]]\n"),
            std::string::npos)
      << traced.out;
  EXPECT_EQ(traced.out.find(token), std::string::npos);
}

// Only one of the pair, or a pair that cannot be used: a message that names
// the fault, exit status 1, nothing sent, no file touched.
TEST_F(Pipeline, EnvironmentThatNamesNoUsableSession) {
  const std::string url = sandbox_.url();
  const std::string missingToken =
      "\nPX_TOKEN is not set: a session from the environment needs both PX_URL and PX_TOKEN.\n"
      "Set PX_TOKEN, or unset PX_URL to use the login file.\n\n";
  const std::string missingUrl =
      "\nPX_URL is not set: a session from the environment needs both PX_URL and PX_TOKEN.\n"
      "Set PX_URL, or unset PX_TOKEN to use the login file.\n\n";
  const std::string badTimeout =
      ": give the time limit in seconds, a number greater than 0 and at most 1000000 (for example 30 or 2.5).\n\n";
  struct Case {
    Env env;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{{"PX_URL", url}}, missingToken},
      {{{"PX_URL", url}, {"PX_TOKEN", ""}}, missingToken},
      {{{"PX_TOKEN", "t"}}, missingUrl},
      {{{"PX_URL", "http://user:s3cret@[::1"}, {"PX_TOKEN", "t"}},
       "\nInvalid PX_URL: parse \"http://user:********@[::1\": missing ']' in host\n\n"},
      {{{"PX_URL", url}, {"PX_TOKEN", "t\r\nX-Injected: 1"}},
       "\nPX_TOKEN cannot be sent to the server: it holds a control character (such as a line break).\n\n"},
      {{{"PX_URL", url}, {"PX_TOKEN", "t\xff"}}, "\nPX_TOKEN cannot be sent to the server: it is not valid UTF-8.\n\n"},
      {{{"PX_TIMEOUT", "0"}}, "\nInvalid PX_TIMEOUT \"0\"" + badTimeout},
      {{{"PX_TIMEOUT", "-1"}}, "\nInvalid PX_TIMEOUT \"-1\"" + badTimeout},
      {{{"PX_TIMEOUT", "1e3"}}, "\nInvalid PX_TIMEOUT \"1e3\"" + badTimeout},
      {{{"PX_TIMEOUT", "5."}}, "\nInvalid PX_TIMEOUT \"5.\"" + badTimeout},
      {{{"PX_TIMEOUT", "30s"}}, "\nInvalid PX_TIMEOUT \"30s\"" + badTimeout},
      {{{"PX_TIMEOUT", "1000001"}}, "\nInvalid PX_TIMEOUT \"1000001\"" + badTimeout},
  };
  const std::string file = work_.path() + "/session.json";
  logInTo(sandbox_, file);
  const std::string before = readFile(file);
  const int sent = requestsLogged(sandbox_);
  for (const Case& c : cases) {
    for (const std::string command : {"listServers", "status", "logout", "deploy", "login"}) {
      // login reads no session: only the time limit concerns it.
      if (command == "login" && !c.env.contains("PX_TIMEOUT")) continue;
      SCOPED_TRACE(command + " " + c.env.begin()->first + "=" + c.env.begin()->second.value_or(""));
      std::vector<std::string> args = {command};
      if (command == "deploy") args = {"deploy", "shop", "web01.app.prod"};
      if (command == "login") args = {"login", "--url", url};
      Env env = c.env;
      env["PX_LOGIN_FILE"] = file;
      const ProcessResult r = px(args, env);
      EXPECT_EQ(r.out, (command == "logout" ? "\n" : "") + c.out);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(readFile(file), before);
    }
  }
  EXPECT_EQ(requestsLogged(sandbox_), sent);
  // An empty value is no value; a good one is taken.
  for (const std::string limit : {"", "30", "0.5"}) {
    EXPECT_EQ(px({"status"}, {{"PX_LOGIN_FILE", file}, {"PX_TIMEOUT", limit}}).out, "\n" + loggedIn(url));
  }
}

// Seconds since `start`.
double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// PX_TIMEOUT against a server that accepts and never answers, and one that
// sends a byte a second: each run ends at its limit (plus start-up), says
// why, and sends a PUT once only.
TEST_F(Pipeline, TimeLimitForEachExchange) {
  const auto silent = [](int, const std::string&) { return AfterScript::kHold; };
  const auto trickle = [](int fd, const std::string&) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: 100000\r\n\r\n<";
    if (!testsupport::sendAll(fd, head)) return AfterScript::kClose;
    for (int i = 0; i < 120 && testsupport::sendAll(fd, " "); ++i) std::this_thread::sleep_for(std::chrono::seconds(1));
    return AfterScript::kClose;
  };
  const std::string mayHaveStarted =
      "The server may have started the job all the same: check it on the server before running the command again.\n";
  struct Case {
    testsupport::RawServer::Script script;
    std::vector<std::string> args;
    std::string limit;    // PX_TIMEOUT
    double seconds;       // the same, as a number
    std::string request;  // method and path below /ws/
    std::string shown;    // the limit as the reason shows it
    std::string note;     // the line after the reason
  };
  const std::vector<Case> cases = {
      {silent, {"listServers"}, "2", 2, "Get server/list", "2 s", ""},
      {trickle, {"listProjects"}, "2.5", 2.5, "Get project/list", "2.5 s", ""},
      {silent,
       {"deploy", "shop", "web01.app.prod"},
       "2",
       2,
       "Put deployment/shop/runjob/deploy/web01/app/prod?packageName=",
       "2 s",
       mayHaveStarted},
      {trickle, {"startJobPlan", "7"}, "1.5", 1.5, "Put deployment/jobPlan/run/7", "1.5 s", mayHaveStarted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    testsupport::RawServer server(c.script);
    ASSERT_TRUE(server.start());
    const std::string base = server.url("/Halvorin");
    const Env env = {{"PX_URL", base}, {"PX_TOKEN", "t"}, {"PX_TIMEOUT", c.limit}};
    const Clock::time_point start = Clock::now();
    const ProcessResult r = px(c.args, env);
    const double took = since(start);
    const std::string method = c.request.substr(0, 3);
    const std::string path = c.request.substr(4);
    EXPECT_EQ(r.out, "\nUnable to connect to server '" + base + "'.\n" + method + " \"" + base + "/ws/" + path +
                         "\": no answer within " + c.shown + "\n" + c.note + "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_GE(took, c.seconds);
    EXPECT_LT(took, c.seconds + 10) << "the limit did not hold";
    EXPECT_EQ(server.connections(), 1);
  }
}

TEST_F(Pipeline, VersionLines) {
  const ProcessResult r = px({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::regex lines("px " PX_VERSION
                         "( \\(commit [0-9a-f]{4,}\\))?\n"
                         "libcurl [0-9]+\\.[0-9]+\\.[0-9]+ \\([^\n]+\\)\n"
                         "expat [0-9]+\\.[0-9]+\\.[0-9]+\n"
                         "ICU [0-9]+\\.[0-9]+(\\.[0-9]+)*\n");
  EXPECT_TRUE(std::regex_match(r.out, lines)) << r.out;

  // A library that cannot be loaded is named with the reason.
  const std::string broken = work_.path() + "/lib";
  std::filesystem::create_directory(broken);
  for (const char* name : {"/libcurl.so.4", "/libicuuc.so." U_ICU_VERSION_SHORT})
    testsupport::writeFile(broken + name, "");
  const ProcessResult missing = px({"--version"}, {{"LD_LIBRARY_PATH", broken}});
  EXPECT_EQ(missing.status, 0);
  EXPECT_TRUE(std::regex_match(missing.out, std::regex("px [^\n]+\nlibcurl: cannot load libcurl\\.so\\.4: [^\n]*\n"
                                                       "expat [0-9.]+\nICU: cannot load libicuuc\\.so\\.[0-9]+\n")))
      << missing.out;

  // With anything else on the line it is the unknown flag it always was.
  const ProcessResult unknown = px({"--bogus"});
  const auto asVersion = [](const std::string& text) {
    return std::regex_replace(text, std::regex("--bogus"), "--version");
  };
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version", "listServers"}, {"-d", "--version"}, {"listServers", "--version"}}) {
    const ProcessResult other = px(args);
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.out, asVersion(unknown.out));
    // After a command the usage is that command's.
    if (args[0] != "listServers") {
      EXPECT_EQ(other.err, asVersion(unknown.err));
    }
  }
  // Completion does not offer it.
  EXPECT_EQ(px({"__complete", "--v"}).out.find("--version"), std::string::npos);
}

// The failed login's output for `typed` and `server` around its cause line:
// gives the cause up to its reason (method and URL), or a test failure.
std::string causeLine(const std::string& out, const std::string& typed, const std::string& server) {
  const std::string head =
      "\nTrying to log in to '" + typed + "'...\n\nUnable to connect to server '" + server + "'.\n";
  const std::string tail =
      "\nNo authentication token found in login session.\nPlease, perform a new login before requesting any "
      "action.\n\n\n";
  if (!out.starts_with(head) || !out.ends_with(tail) || out.size() < head.size() + tail.size()) {
    ADD_FAILURE() << out;
    return "";
  }
  const std::string line = out.substr(head.size(), out.size() - head.size() - tail.size());
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  return line.substr(0, line.find("\": ") + 1);
}

// A login that reaches no server says why on the line between the server
// and the missing token.
TEST_F(Pipeline, LoginSaysWhyNoServerAnswered) {
  testsupport::RefusingPort refusing;
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/Halvorin";
  const ProcessResult refused = px({"login", "--url", refusedUrl});
  EXPECT_EQ(causeLine(refused.out, refusedUrl, refusedUrl), "Post \"" + refusedUrl + "/ws/user/create/token\"");
  EXPECT_NE(refused.out.find("Couldn't connect to server\n"), std::string::npos) << refused.out;
  EXPECT_EQ(refused.status, 1);

  const testsupport::Certificate tls = testsupport::makeCertificate(work_.path(), "IP:127.0.0.1");
  ASSERT_EQ(tls.made.status, 0) << tls.made.err;
  httplib::SSLServer server(tls.cert.c_str(), tls.key.c_str());
  ASSERT_TRUE(server.is_valid());
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });
  const std::string tlsUrl = "https://127.0.0.1:" + std::to_string(port) + "/Halvorin";
  const ProcessResult untrusted = px({"login", "--url", tlsUrl});
  server.stop();
  thread.join();
  EXPECT_EQ(causeLine(untrusted.out, tlsUrl, tlsUrl), "Post \"" + tlsUrl + "/ws/user/create/token\"");
  EXPECT_NE(untrusted.out.find(": SSL certificate problem: self"), std::string::npos) << untrusted.out;
  EXPECT_EQ(untrusted.status, 1);
  EXPECT_FALSE(std::filesystem::exists(homeFile()));
}

}  // namespace
