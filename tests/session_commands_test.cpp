// login, status and logout against px-sandbox and against servers inside
// the test that give particular answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/fake_server.h"
#include "support/notice.h"
#include "support/px_runner.h"
#include "support/sandbox.h"

namespace {

using testsupport::readFile;
using testsupport::runPx;
using testsupport::writeFile;

using testsupport::kLoggedOut;
using testsupport::loggedIn;
using testsupport::notice;

const char kNoSession[] = "\nNo login session found!\nPlease, perform a login before requesting any action.\n\n";
const std::string kNoSessionWarning =
    "\n\n" + notice(
                 " WARNING: No login session found. Please, perform a login before requesting "
                 "any action. ");

mode_t fileMode(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

class Session : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox_.running()) << sandbox_.startLine(); }
  std::string loginFile() const { return home_.path() + "/.plexaro"; }
  std::string hostPort() const { return "127.0.0.1:" + std::to_string(sandbox_.port()); }

  testsupport::Sandbox sandbox_;
  testsupport::TempDir home_;
};

TEST_F(Session, LoginStatusLogout) {
  const std::string url = sandbox_.url();
  auto r = runPx(home_.path(), {"login", "--url", url});
  EXPECT_EQ(r.out, "\nTrying to log in to '" + url + "'...\n\n" + loggedIn(url));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);

  std::string file = readFile(loginFile());
  std::size_t tokenAt = file.find("\"token\": \"") + 10;
  std::string token = file.substr(tokenAt, file.find('"', tokenAt) - tokenAt);
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(file, testsupport::loginFileFor(hostPort(), "/Halvorin", token));
  EXPECT_EQ(fileMode(loginFile()), 0600u);

  r = runPx(home_.path(), {"status"});
  EXPECT_EQ(r.out, "\n" + loggedIn(url));
  EXPECT_EQ(r.status, 0);

  r = runPx(home_.path(), {"logout"});
  EXPECT_EQ(r.out, kLoggedOut);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(std::filesystem::exists(loginFile()));

  for (auto args : {std::vector<std::string>{"logout"}, {"status"}}) {
    r = runPx(home_.path(), args);
    EXPECT_EQ(r.out, args[0] == "logout" ? kNoSessionWarning : std::string(kNoSession));
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(Session, DebugTraceNeverShowsSecrets) {
  const std::string url = sandbox_.url();
  auto r = runPx(home_.path(), {"login", "-d", "--url", url});
  ASSERT_EQ(r.status, 0) << r.out;
  std::string file = readFile(loginFile());
  std::size_t tokenAt = file.find("\"token\": \"") + 10;
  std::string token = file.substr(tokenAt, file.find('"', tokenAt) - tokenAt);

  std::vector<std::string> prefixes;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("[DEBUG] ", 0) == 0) prefixes.push_back(line.substr(0, line.find(" = ")));
  }
  const std::vector<std::string> one = {
      "[DEBUG] Request body",         "[DEBUG] Request URL",   "[DEBUG] Request method", "[DEBUG] Request header",
      "[DEBUG] Authentication token", "[DEBUG] Response code", "[DEBUG] Response body"};
  std::vector<std::string> two = one;
  two.insert(two.end(), one.begin(), one.end());
  EXPECT_EQ(prefixes, two);
  EXPECT_EQ(r.out.find(token), std::string::npos);
  EXPECT_NE(r.out.find("\"param2\":\"********\""), std::string::npos);
  EXPECT_NE(r.out.find("[DEBUG] Response body = ********\n"), std::string::npos);
  EXPECT_NE(r.out.find("[DEBUG] Request header = map[Authorization:[********] "
                       "Content-Type:[text/plain]]\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("[DEBUG] Request header = map[Authorization:[********] "
                       "Content-Type:[text/xml]]\n"),
            std::string::npos);

  r = runPx(home_.path(), {"status", "--debug"});
  EXPECT_EQ(r.out.find(token), std::string::npos);
  EXPECT_NE(r.out.find("[DEBUG] Request URL = " + url + "/ws/group/list\n"), std::string::npos);
  EXPECT_NE(r.out.find("[DEBUG] Request body = null\n"), std::string::npos);
}

TEST_F(Session, WrongPasswordIsRefusedAndKeepsTheOldLoginFile) {
  writeFile(loginFile(), "old session");
  const std::string url = sandbox_.url();
  auto r = runPx(home_.path(), {"login", "--url", url, "--password", "wrong-secret"});
  EXPECT_EQ(r.out, "\nTrying to log in to '" + url + "'...\n\nUnable to connect to server '" + url +
                       "'.\nServer returned response code 401: Unauthorized\n"
                       "Please check the credentials.\n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(readFile(loginFile()), "old session");
  EXPECT_EQ(r.out.find("wrong-secret"), std::string::npos);
}

TEST_F(Session, UserInformationIsMaskedAndForgotten) {
  const std::string typed = "http://ann:hunter2@" + hostPort() + "/Halvorin";
  const std::string masked = "http://ann:********@" + hostPort() + "/Halvorin";
  auto r = runPx(home_.path(), {"login", "--url", typed});
  EXPECT_EQ(r.out, "\nTrying to log in to '" + masked + "'...\n\n" + loggedIn(masked));
  std::string file = readFile(loginFile());
  EXPECT_NE(file.find("\"User\": {},"), std::string::npos);
  EXPECT_EQ(file.find("hunter2"), std::string::npos);
  EXPECT_EQ(file.find("ann"), std::string::npos);
  r = runPx(home_.path(), {"status"});
  EXPECT_EQ(r.out, "\n" + loggedIn("http://@" + hostPort() + "/Halvorin"));
}

TEST_F(Session, SchemeIsLowerCasedButTheTypedUrlIsEchoed) {
  const std::string typed = "HTTP://" + hostPort() + "/Halvorin";
  auto r = runPx(home_.path(), {"login", "--url=" + typed});
  EXPECT_EQ(r.out, "\nTrying to log in to '" + typed + "'...\n\n" + loggedIn(sandbox_.url()));
}

TEST(SessionFailures, UnreachableServer) {
  testsupport::TempDir home;
  // Port 1 on loopback: nothing listens there.
  const std::string url = "http://127.0.0.1:1/Halvorin";
  auto r = runPx(home.path(), {"login", "--url", url});
  // The cause of the failed token request comes on its own line.
  const std::string head = "\nTrying to log in to '" + url + "'...\n\nUnable to connect to server '" + url +
                           "'.\nPost \"" + url + "/ws/user/create/token\": Failed to connect to 127.0.0.1 port 1 ";
  const std::string tail =
      ": Couldn't connect to server\nNo authentication token found in login session.\n"
      "Please, perform a new login before requesting any action.\n\n\n";
  EXPECT_TRUE(r.out.starts_with(head) && r.out.ends_with(tail) &&
              r.out.substr(head.size(), r.out.size() - head.size() - tail.size()).find('\n') == std::string::npos)
      << r.out;
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(std::filesystem::exists(home.path() + "/.plexaro"));

  writeFile(home.path() + "/.plexaro", testsupport::loginFileFor("127.0.0.1:1", "/Halvorin", "t"));
  r = runPx(home.path(), {"status"});
  EXPECT_EQ(r.out, "\nUnable to connect to server '" + url +
                       "'.\nPlease, perform a new login before requesting any action.\n\n");
  EXPECT_EQ(r.status, 0);
  r = runPx(home.path(), {"listServers"});
  EXPECT_EQ(r.out.rfind("\nUnable to connect to server '" + url + "'.\nGet \"" + url + "/ws/server/list\": ", 0), 0u)
      << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - 2), "\n\n");
  EXPECT_EQ(r.status, 1);
}

TEST(SessionFailures, BadUrl) {
  testsupport::TempDir home;
  auto r = runPx(home.path(), {"login", "--url", "http://ann:pw@host:x/"});
  EXPECT_EQ(r.out, "\nparse \"http://ann:********@host:x/\": invalid port \":x\" after host\n");
  EXPECT_EQ(r.status, 1);
}

// A server that answers the token request with `token` and the check with
// `status`.
class Answers : public testing::Test {
 protected:
  void serve(const std::string& token, int status) {
    server_.server().Post("/Halvorin/ws/user/create/token", [token](const httplib::Request&, httplib::Response& res) {
      res.set_content(token, "text/plain");
    });
    server_.server().Get("/Halvorin/ws/group/list", [status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content("<html>server error page</html>", "text/html");
    });
    ASSERT_TRUE(server_.start());
  }
  std::string url() { return server_.url("/Halvorin"); }

  testsupport::FakeServer server_;
  testsupport::TempDir home_;
};

TEST_F(Answers, StatusWithoutReasonPhrase) {
  serve("tok", 299);
  auto r = runPx(home_.path(), {"login", "--url", url()});
  EXPECT_EQ(r.out, "\nTrying to log in to '" + url() + "'...\n\nUnable to connect to server '" + url() +
                       "'.\nServer returned response code 299: \nPlease check the credentials.\n\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(Answers, RequestsCarryTokenTypeAndNullBody) {
  serve("tok<&>", 200);
  auto r = runPx(home_.path(), {"login", "--url", url(), "--password", "pw\"1"});
  ASSERT_EQ(r.status, 0) << r.out;
  auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/Halvorin/ws/user/create/token");
  EXPECT_EQ(requests[0].headers.find("Content-Type")->second, "text/plain");
  EXPECT_EQ(requests[0].headers.find("Authorization")->second, "token");
  EXPECT_EQ(requests[0].body, "{\"url\":{\"Scheme\":\"http\",\"Opaque\":\"\",\"User\":null,\"Host\":\"127.0.0.1:" +
                                  std::to_string(server_.port()) +
                                  "\",\"Path\":\"/Halvorin\",\"RawPath\":\"\",\"ForceQuery\":false,\"RawQuery\":\"\","
                                  "\"Fragment\":\"\",\"RawFragment\":\"\"},\"token\":\"token\",\"param1\":\"pxadmin\","
                                  "\"param2\":\"pw\\\"1\"}");
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].path, "/Halvorin/ws/group/list");
  // The test server does not read GET bodies; the length shows the four
  // bytes of "null" went out (the HTTP layer's own tests check the bytes).
  EXPECT_EQ(requests[1].headers.find("Content-Length")->second, "4");
  EXPECT_EQ(requests[1].headers.find("Content-Type")->second, "text/xml");
  EXPECT_EQ(requests[1].headers.find("Authorization")->second, "tok<&>");
  EXPECT_NE(readFile(home_.path() + "/.plexaro").find("\"token\": \"tok\\u003c\\u0026\\u003e\""), std::string::npos);
}

TEST_F(Answers, TokenWithLineBreakIsNeverSent) {
  serve("tok\nX-Injected: 1", 200);
  auto r = runPx(home_.path(), {"login", "--url", url()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Unable to connect to server '" + url() + "'.\nGet \"" + url() + "/ws/group/list\": "),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("X-Injected"), std::string::npos);
  EXPECT_EQ(server_.requests().size(), 1u);  // only the token request
  EXPECT_FALSE(std::filesystem::exists(home_.path() + "/.plexaro"));
}

}  // namespace
