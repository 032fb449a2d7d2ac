// px-sandbox seen from the outside: started as a process, spoken to over HTTP.
#include "support/sandbox.h"

#include <arpa/inet.h>
#include <expat.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/process.h"

namespace {

using testsupport::Sandbox;
using Items = std::vector<std::pair<std::string, std::string>>;

// A fixture small enough to check every value the documents carry; the
// texts hold markup characters to show that they are escaped.
constexpr const char* kFixture = R"({
  "servers": [
    {"hostname": "alpha", "displayname": "R&D <main>", "hostnames": ["alpha", "alpha-2"],
     "product": "Linux", "version": "6.1", "serverEnabled": true, "buildStore": "/b", "optlock": 3,
     "environmentProperties": [{"id": 5, "key": "K1", "value": "v1"}],
     "pluginDataSet": {"id": -2, "pluginData": "p=1"},
     "installations": [
       {"id": 9, "name": "inst", "envTypeName": "Production",
        "envType": {"name": "PROD", "live": "yes", "configurationApprovalGroup": "board"},
        "environmentEnabled": true, "hostname": "alpha", "owner": "ann",
        "serverDisplayName": "R&D <main>", "snapshotsPath": "/s", "validated": true, "optlock": 1},
       {"name": "bare"}
     ]},
    {"hostname": "beta", "displayname": "Beta", "serverEnabled": false}
  ],
  "projects": [
    {"name": "shop", "description": "Shop \"front\"", "enabled": true,
     "owner": {"username": "ann", "email": "ann@example.org", "enabled": true},
     "packages": ["p1", "p2"], "targets": ["alpha.inst.prod", "beta..c"]},
    {"name": "empty"}
  ],
  "jobPlans": [{"id": 12, "name": "Nightly", "securityName": "ann", "planData": "x"}]
})";

// Job plan answers carry this prefix on status and exception values; JobPlanRunsAnswerByNumericId
// checks that values begin with it.
constexpr const char* kPlanPrefix = "com.halvorin.plexaro.domain.jobplan.";

// ---- a small DOM on expat, enough to walk the answers ----

struct Node {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  // Text split by child elements is joined here: "<a>x<b/>y</a>" gives a.text "xy".
  std::string text;  // character data directly inside
  // Kept in document order, so all() and leaf() report elements in the order the answer sent them.
  std::vector<Node> children;

  // Only direct children are searched. The pointers point into this node's children vector, so
  // they are usable only while that node lives unchanged.
  std::vector<const Node*> all(const std::string& childName) const {
    std::vector<const Node*> out;
    for (const auto& c : children) {
      if (c.name == childName) out.push_back(&c);
    }
    return out;
  }
  // The text of the only child of that name; "<missing>" or "<repeated>" otherwise.
  std::string leaf(const std::string& childName) const {
    auto found = all(childName);
    if (found.size() != 1) return found.empty() ? "<missing>" : "<repeated>";
    return found[0]->text;
  }
  // The first attribute with that key wins; an absent key gives "<missing>", the same text leaf()
  // uses.
  std::string attribute(const std::string& key) const {
    for (const auto& [k, v] : attributes) {
      if (k == key) return v;
    }
    return "<missing>";
  }
};

// root receives the first element. stack holds the elements still open, innermost last; appends
// only happen to the top element's children, and earlier siblings are closed and off the stack by
// then.
struct DomBuilder {
  Node root;
  std::vector<Node*> stack;
};

// The document's root element, or nothing when it is not well-formed XML.
std::optional<Node> parseXml(const std::string& body) {
  DomBuilder builder;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &builder);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attrs) {
        auto* b = static_cast<DomBuilder*>(data);
        // The stack is empty only at the first element, so a well-formed document writes the root
        // once.
        Node* node = &b->root;
        if (!b->stack.empty()) {
          b->stack.back()->children.emplace_back();
          node = &b->stack.back()->children.back();
        }
        node->name = name;
        // Expat passes attributes as alternating name and value pointers ended by a null pointer,
        // hence the step of two.
        for (int i = 0; attrs[i]; i += 2) node->attributes.emplace_back(attrs[i], attrs[i + 1]);
        b->stack.push_back(node);
      },
      [](void* data, const XML_Char*) { static_cast<DomBuilder*>(data)->stack.pop_back(); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* s, int len) {
    auto* b = static_cast<DomBuilder*>(data);
    // Text outside the root element has no open element and is dropped.
    if (!b->stack.empty()) b->stack.back()->text.append(s, len);
  });
  // The final flag is 1, so an element left unclosed at the end of the body makes the parse fail.
  bool ok = XML_Parse(parser, body.data(), static_cast<int>(body.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  if (!ok) return std::nullopt;
  return std::move(builder.root);
}

// The report items of a result page: html > body > second div > first div >
// ul > li > (span, span). Nothing when the page does not have that shape.
std::optional<Items> pageItems(const std::string& body) {
  // Every step checks the count of direct children: exactly one body, exactly two divs, at least
  // one div inside the second, exactly one ul in its first. page() in the result page tests builds
  // exactly this shape.
  auto html = parseXml(body);
  if (!html || html->name != "html") return std::nullopt;
  auto bodies = html->all("body");
  if (bodies.size() != 1) return std::nullopt;
  auto divs = bodies[0]->all("div");
  if (divs.size() != 2) return std::nullopt;
  auto reports = divs[1]->all("div");
  // Only the first inner div is read; further divs beside it are allowed and ignored.
  if (reports.empty()) return std::nullopt;
  auto lists = reports[0]->all("ul");
  if (lists.size() != 1) return std::nullopt;
  Items items;
  for (const Node* li : lists[0]->all("li")) {
    auto spans = li->all("span");
    // One list entry without exactly two spans rejects the whole page rather than being skipped.
    if (spans.size() != 2) return std::nullopt;
    // Label then value, taken from the spans' direct text; entries keep page order, and repeated
    // labels stay as separate pairs.
    items.emplace_back(spans[0]->text, spans[1]->text);
  }
  return items;
}

// ---- talking to the sandbox ----

std::string writeFixture(const testsupport::TempDir& dir, const std::string& json,
                         const std::string& name = "fixture.json") {
  // The caller gives each fixture its own name when one directory holds several.
  std::string path = dir.path() + "/" + name;
  testsupport::writeFile(path, json);
  return path;
}

class Session {
 public:
  // root_ is the sandbox's base path plus "/ws/", e.g. "/Halvorin/ws/". Relative paths are
  // appended as they are, so one starting with "/" yields a doubled slash.
  explicit Session(const Sandbox& sandbox)
      : client_("127.0.0.1", sandbox.port()), root_(basePathOf(sandbox.url()) + "/ws/") {
    client_.set_url_encode(false);  // paths and queries go out exactly as written
    // A read timeout of 60 seconds, 0 microseconds.
    client_.set_read_timeout(60, 0);
  }

  // The credentials travel as a JSON record in a text/plain body, user in param1 and password in
  // param2. The raw result is returned so callers can check both status and body.
  httplib::Result createToken(const std::string& user, const std::string& password) {
    nlohmann::json record = {{"url", {{"Scheme", "http"}}}, {"token", "token"}, {"param1", user}, {"param2", password}};
    return client_.Post(root_ + "user/create/token", record.dump(), "text/plain");
  }
  // Logs in with the default account and keeps the token.
  std::string login(const std::string& password = "") {
    // Any failure or non-200 answer leaves token_ empty, so later requests carry no valid token.
    // The default empty password matches a sandbox started without a password.
    auto res = createToken("pxadmin", password);
    token_ = res && res->status == 200 ? res->body : "";
    return token_;
  }
  httplib::Result get(const std::string& relative) {
    // The token goes in the Authorization header as is, with no scheme word before it.
    return client_.Get(root_ + relative, {{"Authorization", token_}});
  }
  httplib::Result put(const std::string& relative) {
    // Every PUT carries the body "null" as text/xml; the request log test expects Content-Length 4
    // from it.
    return client_.Put(root_ + relative, {{"Authorization", token_}}, "null", "text/xml");
  }
  httplib::Result send(const std::string& method, const std::string& relative) {
    // Any method other than "PUT" is sent as a GET.
    return method == "PUT" ? put(relative) : get(relative);
  }
  // The body of a GET, or empty when the request failed.
  std::string getBody(const std::string& relative) {
    auto res = get(relative);
    return res ? res->body : "";
  }
  void setToken(std::string token) { token_ = std::move(token); }

 private:
  static std::string basePathOf(const std::string& url) {
    size_t slash = url.find('/', std::string("http://").size());
    return slash == std::string::npos ? "" : url.substr(slash);
  }

  httplib::Client client_;
  std::string root_;
  std::string token_;
};

class SandboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture file lives in dir_. Members are destroyed in reverse order, so session_ and
    // sandbox_ go before dir_ is removed.
    sandbox_ = std::make_unique<Sandbox>(std::vector<std::string>{"--fixture", writeFixture(dir_, kFixture)});
    ASSERT_TRUE(sandbox_->running()) << "start line: " << sandbox_->startLine();
    session_ = std::make_unique<Session>(*sandbox_);
    // An ASSERT in SetUp stops the test before its body runs. 32 is the length of an issued token.
    ASSERT_EQ(session_->login().size(), 32u);
  }

  testsupport::TempDir dir_;
  std::unique_ptr<Sandbox> sandbox_;
  std::unique_ptr<Session> session_;
};

// ---- start, stop and the command line ----

TEST(SandboxStart, PrintsOneLineWithTheChosenPortAndStopsCleanly) {
  struct Case {
    std::vector<std::string> args;
    std::string path;
  } cases[] = {{{}, "/Halvorin"}, {{"--base-path", "/other/root"}, "/other/root"}, {{"--base-path="}, ""}};
  for (const auto& c : cases) {
    Sandbox sandbox(c.args);
    ASSERT_TRUE(sandbox.running()) << sandbox.startLine();
    // The port must be nonzero and written without leading zeros.
    EXPECT_TRUE(std::regex_match(sandbox.startLine(),
                                 std::regex("px-sandbox listening on http://127\\.0\\.0\\.1:[1-9][0-9]*" + c.path)))
        << sandbox.startLine();
    EXPECT_EQ(sandbox.url(), "http://127.0.0.1:" + std::to_string(sandbox.port()) + c.path);
    Session session(sandbox);
    EXPECT_EQ(session.login().size(), 32u) << "no token below " << c.path;
    // stop() gives the process's exit status, 0 for a clean stop.
    EXPECT_EQ(sandbox.stop(), 0);
  }
}

TEST(SandboxStart, RefusesAPortThatIsInUse) {
  // first keeps the port bound until the end of the test, so the second start must fail on it.
  Sandbox first;
  ASSERT_TRUE(first.running()) << first.startLine();
  testsupport::TempDir dir;
  testsupport::ProcessOptions options;
  options.env = testsupport::baseEnvironment(dir.path());
  auto second =
      testsupport::runProcess({testsupport::sandboxBinary(), "--port", std::to_string(first.port())}, options);
  // The failure is exit status 1 with nothing on stdout and the reason on stderr.
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.out, "");
  EXPECT_NE(
      second.err.find("cannot listen on 127.0.0.1 port " + std::to_string(first.port()) + ": Address already in use\n"),
      std::string::npos)
      << second.err;
}

TEST(SandboxStart, RefusesBadCommandLinesAndFixtures) {
  testsupport::TempDir dir;
  int written = 0;
  // The counter gives every fixture its own file, fixture1.json, fixture2.json and so on, so no
  // case overwrites another's.
  auto fixture = [&](const std::string& json) {
    return writeFixture(dir, json, "fixture" + std::to_string(++written) + ".json");
  };
  // Per the cases, command-line mistakes exit with 2 and unreadable or invalid files exit with 1.
  // The message only has to appear somewhere in stderr.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--port", "70000"}, 2, "invalid port"},
      {{"--port"}, 2, "needs a value"},
      {{"--password", "x"}, 2, "no --password flag"},
      {{"--base-path", "Halvorin"}, 2, "must be empty or begin with '/'"},
      {{"--bogus"}, 2, "unknown argument"},
      {{"--fixture", dir.path() + "/missing.json"},
       1,
       "cannot read fixture file '" + dir.path() + "/missing.json': No such file or directory\n"},
      {{"--fixture", dir.path()}, 1, "cannot read fixture file '" + dir.path() + "': Is a directory\n"},
      {{"--fixture", fixture("{\"servers\": [")}, 1, "not valid JSON"},
      {{"--fixture", fixture(R"({"servers": [{"hostname": "a", "hostName": "b"}]})")},
       1,
       "servers[0].hostName: unknown member"},
      {{"--fixture", fixture(R"({"jobPlans": [{"id": "7", "name": "x"}]})")},
       1,
       "jobPlans[0].id: expected a whole number"},
      {{"--fixture", fixture(R"({"projects": [{"name": "p", "targets": ["a.b"]}]})")},
       1,
       "projects[0].targets[0]: 'a.b' is not SERVER.INSTALLATION.CONFIGURATION"},
      {{"--fixture", fixture(R"({"projects": [{"description": "no name"}]})")}, 1, "projects[0].name: required"},
      {{"--password-file", dir.path() + "/missing"},
       1,
       "cannot read password file '" + dir.path() + "/missing': No such file or directory\n"},
      // Names that requests look things up by are unique in their list.
      {{"--fixture", fixture(R"({"servers": [{"hostname": "a"}, {"hostname": "b"}, {"hostname": "a"}]})")},
       1,
       "fixture servers[2].hostname: duplicate 'a', also in servers[0]\n"},
      {{"--fixture", fixture(R"({"servers": [{"hostname": "a"}, {"hostname": "b", "installations":
           [{"name": "i"}, {"name": "i"}]}]})")},
       1,
       "fixture servers[1].installations[1].name: duplicate 'i', also in servers[1].installations[0]\n"},
      {{"--fixture", fixture(R"({"projects": [{"name": "p"}, {"name": "p"}]})")},
       1,
       "fixture projects[1].name: duplicate 'p', also in projects[0]\n"},
      {{"--fixture", fixture(R"({"jobPlans": [{"id": 7, "name": "x"}, {"id": 7, "name": "y"}]})")},
       1,
       "fixture jobPlans[1].id: duplicate '7', also in jobPlans[0]\n"},
  };
  for (const auto& c : cases) {
    // "--port 0" comes first in every run; the case's own arguments follow it.
    std::vector<std::string> argv = {testsupport::sandboxBinary(), "--port", "0"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    testsupport::ProcessOptions options;
    options.env = testsupport::baseEnvironment(dir.path());
    auto result = testsupport::runProcess(argv, options);
    EXPECT_EQ(result.status, c.status) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "") << c.message;
  }
}

// A stop does not wait for the connections clients leave open: one that
// never sent anything, one that sent part of a request and one kept alive
// after an answer.
TEST(SandboxStart, StopsPromptlyWhileConnectionsAreIdle) {
  Sandbox sandbox;
  ASSERT_TRUE(sandbox.running()) << sandbox.startLine();
  httplib::Client keptAlive("127.0.0.1", sandbox.port());
  // After this GET the connection stays open without a request, so the third idle kind is in
  // place.
  keptAlive.set_keep_alive(true);
  ASSERT_TRUE(keptAlive.Get("/Halvorin/ws/group/list"));
  std::vector<int> held;
  // An empty payload opens a connection and sends nothing. The other sends a request line without
  // the blank line that ends the headers, so the request never completes.
  for (const std::string sent : {"", "GET /Halvorin/ws/group/list HTTP/1.1\r\n"}) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    held.push_back(fd);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(sandbox.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // For the empty payload write sends zero bytes and returns 0, matching the expected size.
    ASSERT_EQ(write(fd, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // each connection is with a worker

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sandbox.stop(), 0);
  const auto took = std::chrono::steady_clock::now() - start;
  // Half a second is the limit for a stop with all three connections still open.
  EXPECT_LT(took, std::chrono::milliseconds(500))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  // The sockets are closed only after the stop, so they were open throughout it.
  for (const int fd : held) close(fd);
}

// ---- tokens and the session check ----

TEST(SandboxLogin, IssuesTokensOnlyForTheConfiguredAccount) {
  testsupport::TempDir dir;
  std::string passwordFile = dir.path() + "/password";
  // The file ends in a newline; the cases show that the newline is not part of the password.
  testsupport::writeFile(passwordFile, "s3cret\n");
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string user, password;
    int status;
  } cases[] = {
      {{}, {}, "pxadmin", "", 200},
      {{}, {}, "pxadmin", "x", 401},
      {{}, {}, "someone", "", 401},
      {{"--username", "ops"}, {}, "ops", "", 200},
      {{"--username", "ops"}, {}, "pxadmin", "", 401},
      {{"--password-file", passwordFile}, {}, "pxadmin", "s3cret", 200},
      {{"--password-file", passwordFile}, {}, "pxadmin", "s3cret\n", 401},
      {{"--password-file", passwordFile}, {{"PX_SANDBOX_PASSWORD", "env"}}, "pxadmin", "env", 401},
      {{}, {{"PX_SANDBOX_PASSWORD", "env"}}, "pxadmin", "env", 200},
      {{}, {{"PX_SANDBOX_PASSWORD", "env"}}, "pxadmin", "", 401},
  };
  for (const auto& c : cases) {
    Sandbox sandbox(c.args, c.env);
    ASSERT_TRUE(sandbox.running()) << sandbox.startLine();
    Session session(sandbox);
    auto res = session.createToken(c.user, c.password);
    ASSERT_TRUE(res) << c.user << "/" << c.password;
    EXPECT_EQ(res->status, c.status) << c.user << "/" << c.password;
    if (c.status == 200) {
      // A token is exactly 32 lowercase hex digits.
      EXPECT_TRUE(std::regex_match(res->body, std::regex("[0-9a-f]{32}"))) << res->body;
    } else {
      EXPECT_EQ(res->body, "invalid credentials");
    }
  }
}

TEST_F(SandboxTest, AcceptsOnlyTokensItIssued) {
  // Each login issues a fresh token. Both are then accepted, so a new login does not void the
  // earlier one.
  std::string first = session_->login();
  std::string second = session_->login();
  EXPECT_NE(first, second);
  for (const std::string& token : {first, second}) {
    session_->setToken(token);
    auto res = session_->get("group/list");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    auto groups = parseXml(res->body);
    ASSERT_TRUE(groups) << res->body;
    EXPECT_FALSE(groups->all("Group").empty());
  }
  // Only exact matches pass: empty, the literal "token", one digit longer and one character
  // shorter are all 401.
  for (const std::string& token : {std::string(), std::string("token"), first + "0", first.substr(1)}) {
    session_->setToken(token);
    auto res = session_->get("group/list");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 401) << "token '" << token << "'";
  }
}

TEST_F(SandboxTest, EveryOperationNeedsATokenAndUnknownRequestsAre404) {
  struct Case {
    std::string method, path;
    // The status expected with a valid token. Without one, routes that exist answer 401, while
    // unknown ones stay 404, so unknown requests are rejected before the token check.
    int withToken;
  } cases[] = {
      {"GET", "server/list", 200},
      {"GET", "project/list", 200},
      {"GET", "deployment/jobPlan/list", 200},
      {"GET", "environment/alpha/list", 200},
      {"GET", "project/shop/list", 200},
      {"PUT", "deployment/shop/runjob/deploy/alpha/inst/prod?packageName=p1", 200},
      {"PUT", "deployment/jobPlan/run/12", 200},
      {"GET", "server/lists", 404},
      {"PUT", "server/list", 404},
      {"GET", "deployment/jobPlan/run/12", 404},
      {"GET", "deployment/shop/runjob/deploy/alpha/inst", 404},
      {"GET", "/server/list", 404},  // a doubled slash after ws
  };
  std::string token = session_->login();
  for (const auto& c : cases) {
    session_->setToken("");
    auto without = session_->send(c.method, c.path);
    session_->setToken(token);
    auto with = session_->send(c.method, c.path);
    ASSERT_TRUE(without && with) << c.path;
    EXPECT_EQ(without->status, c.withToken == 404 ? 404 : 401) << c.method << " " << c.path;
    EXPECT_EQ(with->status, c.withToken) << c.method << " " << c.path;
  }
  // Outside the web-service root nothing answers.
  httplib::Client plain("127.0.0.1", sandbox_->port());
  // Dropping "/ws" from the path gives 404 even with a valid token.
  auto res = plain.Get("/Halvorin/server/list", {{"Authorization", token}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

// ---- inventory documents ----

TEST_F(SandboxTest, InventoryDocumentsCarryTheFixture) {
  auto servers = session_->get("server/list");
  ASSERT_TRUE(servers && servers->status == 200);
  // rfind with position 0 only tests whether the body begins with the XML declaration.
  EXPECT_EQ(servers->body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
  auto doc = parseXml(servers->body);
  ASSERT_TRUE(doc) << servers->body;
  EXPECT_EQ(doc->name, "Servers");
  auto list = doc->all("Server");
  ASSERT_EQ(list.size(), 2u);
  const Node& alpha = *list[0];
  // The markup characters of the fixture come back intact, because expat decodes the escaped
  // entities.
  EXPECT_EQ(alpha.leaf("displayname"), "R&D <main>");
  EXPECT_EQ(alpha.leaf("hostname"), "alpha");
  // Each alternative hostname is its own repeated element, in fixture order.
  auto hostnames = alpha.all("hostnames");
  ASSERT_EQ(hostnames.size(), 2u);
  EXPECT_EQ(hostnames[0]->text, "alpha");
  EXPECT_EQ(hostnames[1]->text, "alpha-2");
  EXPECT_EQ(alpha.leaf("product"), "Linux");
  EXPECT_EQ(alpha.leaf("version"), "6.1");
  EXPECT_EQ(alpha.leaf("serverEnabled"), "true");
  EXPECT_EQ(alpha.leaf("optlock"), "3");
  ASSERT_EQ(alpha.all("environmentProperties").size(), 1u);
  EXPECT_EQ(alpha.all("environmentProperties")[0]->leaf("key"), "K1");
  ASSERT_EQ(alpha.all("pluginDataSet").size(), 1u);
  // Negative ids are carried as they are.
  EXPECT_EQ(alpha.all("pluginDataSet")[0]->leaf("id"), "-2");
  EXPECT_EQ(list[1]->leaf("serverEnabled"), "false");
  // beta's fixture entry has no hostnames, so none are sent.
  EXPECT_TRUE(list[1]->all("hostnames").empty());

  auto projects = session_->get("project/list");
  ASSERT_TRUE(projects && projects->status == 200);
  doc = parseXml(projects->body);
  ASSERT_TRUE(doc) << projects->body;
  EXPECT_EQ(doc->name, "Projects");
  auto projectList = doc->all("Project");
  ASSERT_EQ(projectList.size(), 2u);
  EXPECT_EQ(projectList[0]->leaf("name"), "shop");
  EXPECT_EQ(projectList[0]->leaf("description"), "Shop \"front\"");
  ASSERT_EQ(projectList[0]->all("owner").size(), 1u);
  EXPECT_EQ(projectList[0]->all("owner")[0]->leaf("username"), "ann");
  EXPECT_EQ(projectList[1]->leaf("name"), "empty");

  auto plans = session_->get("deployment/jobPlan/list");
  ASSERT_TRUE(plans && plans->status == 200);
  doc = parseXml(plans->body);
  ASSERT_TRUE(doc) << plans->body;
  EXPECT_EQ(doc->name, "JobPlans");
  auto planList = doc->all("JobPlan");
  ASSERT_EQ(planList.size(), 1u);
  EXPECT_EQ(planList[0]->leaf("id"), "12");
  EXPECT_EQ(planList[0]->leaf("name"), "Nightly");
  EXPECT_EQ(planList[0]->leaf("securityName"), "ann");
}

TEST_F(SandboxTest, InstallationsAreFoundByAnyNameOfTheirServer) {
  struct Case {
    std::string server;
    size_t count;
  } cases[] = {{"alpha", 2}, {"alpha-2", 2}, {"R%26D%20%3Cmain%3E", 2}, {"beta", 0}, {"nobody", 0}, {"", 0}};
  for (const auto& c : cases) {
    // URL encoding is off in Session, so the %26, %20, %3C and %3E reach the sandbox as written.
    auto res = session_->get("environment/" + c.server + "/list");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << c.server;
    auto doc = parseXml(res->body);
    ASSERT_TRUE(doc) << res->body;
    EXPECT_EQ(doc->name, "Environments");
    EXPECT_EQ(doc->all("environment").size(), c.count) << c.server;
  }
  auto doc = parseXml(session_->getBody("environment/alpha/list"));
  ASSERT_TRUE(doc);
  const Node& inst = *doc->all("environment")[0];
  EXPECT_EQ(inst.leaf("name"), "inst");
  EXPECT_EQ(inst.leaf("envTypeName"), "Production");
  EXPECT_EQ(inst.leaf("environmentEnabled"), "true");
  auto envType = inst.all("envType");
  ASSERT_EQ(envType.size(), 1u);
  // live and name are attributes of envType, while configurationApprovalGroup is a child element.
  EXPECT_EQ(envType[0]->attribute("live"), "yes");
  EXPECT_EQ(envType[0]->attribute("name"), "PROD");
  EXPECT_EQ(envType[0]->leaf("configurationApprovalGroup"), "board");
  // An installation without a kind has no envType element at all.
  EXPECT_TRUE(doc->all("environment")[1]->all("envType").empty());
}

TEST(SandboxBuiltinFixture, OffersEveryKindOfData) {
  // Started without --fixture, so the data checked here comes from the sandbox's own fixture.
  Sandbox sandbox;
  ASSERT_TRUE(sandbox.running()) << sandbox.startLine();
  Session session(sandbox);
  ASSERT_EQ(session.login().size(), 32u);
  auto servers = parseXml(session.getBody("server/list"));
  ASSERT_TRUE(servers);
  bool twoHostnames = false, enabled = false, disabled = false;
  for (const Node* s : servers->all("Server")) {
    // The flags accumulate over all servers. The check at the end needs at least one server with
    // two hostnames, one enabled and one disabled.
    twoHostnames |= s->all("hostnames").size() == 2;
    enabled |= s->leaf("serverEnabled") == "true";
    disabled |= s->leaf("serverEnabled") == "false";
    EXPECT_FALSE(s->all("environmentProperties").empty()) << s->leaf("hostname");
    EXPECT_EQ(s->all("pluginDataSet").size(), 1u) << s->leaf("hostname");
    auto installations = parseXml(session.getBody("environment/" + s->leaf("hostname") + "/list"));
    ASSERT_TRUE(installations);
    EXPECT_FALSE(installations->all("environment").empty()) << s->leaf("hostname");
  }
  EXPECT_TRUE(twoHostnames && enabled && disabled);

  auto projects = parseXml(session.getBody("project/list"));
  ASSERT_TRUE(projects);
  ASSERT_FALSE(projects->all("Project").empty());
  for (const Node* p : projects->all("Project")) {
    EXPECT_EQ(p->all("owner").size(), 1u) << p->leaf("name");
    // Every project's target page must have the result page shape, even when it holds no targets.
    auto targets = pageItems(session.getBody("project/" + p->leaf("name") + "/list"));
    EXPECT_TRUE(targets) << p->leaf("name");
  }
  auto plans = parseXml(session.getBody("deployment/jobPlan/list"));
  ASSERT_TRUE(plans);
  ASSERT_FALSE(plans->all("JobPlan").empty());
  // Runs the first listed plan by its id as text.
  auto run = session.put("deployment/jobPlan/run/" + plans->all("JobPlan")[0]->leaf("id"));
  ASSERT_TRUE(run);
  EXPECT_EQ(run->status, 200);
}

// ---- result pages ----

TEST_F(SandboxTest, TargetPagesListTheProjectsTargets) {
  struct Case {
    std::string project;
    int status;
    Items items;
  } cases[] = {
      {"shop", 200, {{"Target", "alpha.inst.prod"}, {"Target", "beta..c"}}},
      {"empty", 200, {}},
      {"nope", 400, {{"Error", "Project 'nope' does not exist"}}},
      {"a%20%3Cb%3E", 400, {{"Error", "Project 'a <b>' does not exist"}}},
  };
  for (const auto& c : cases) {
    auto res = session_->get("project/" + c.project + "/list");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.project;
    auto items = pageItems(res->body);
    ASSERT_TRUE(items) << res->body;
    EXPECT_EQ(*items, c.items) << c.project;
  }
}

TEST_F(SandboxTest, ResultPagesAreXhtmlWithABannerBeforeTheReport) {
  auto res = session_->get("project/shop/list");
  ASSERT_TRUE(res);
  // The page begins with the XML declaration followed by an XHTML DOCTYPE.
  EXPECT_EQ(res->body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC", 0), 0u);
  auto html = parseXml(res->body);
  ASSERT_TRUE(html);
  EXPECT_EQ(html->attribute("xmlns"), "http://www.w3.org/1999/xhtml");
  ASSERT_EQ(html->all("head").size(), 1u);
  EXPECT_NE(html->all("head")[0]->leaf("title"), "<missing>");
  ASSERT_EQ(html->all("body").size(), 1u);
  const Node& body = *html->all("body")[0];
  ASSERT_EQ(body.all("div").size(), 2u);
  ASSERT_FALSE(body.all("div")[1]->all("div").empty());
  // The report's first div carries an h2 heading before its list.
  EXPECT_NE(body.all("div")[1]->all("div")[0]->leaf("h2"), "<missing>");
  // The banner carries a list of its own, none of it the report's.
  std::vector<std::string> bannerSpans;
  // Gathers every span at any depth of the banner div. None may equal a report label or value, so
  // the fixed path in pageItems is what keeps the two lists apart.
  std::function<void(const Node&)> collect = [&](const Node& n) {
    if (n.name == "span") bannerSpans.push_back(n.text);
    for (const auto& c : n.children) collect(c);
  };
  collect(*body.all("div")[0]);
  EXPECT_FALSE(bannerSpans.empty());
  auto items = pageItems(res->body);
  ASSERT_TRUE(items);
  for (const auto& text : bannerSpans) {
    for (const auto& [label, value] : *items) EXPECT_TRUE(text != label && text != value) << text;
  }
}

TEST_F(SandboxTest, DeploymentsAnswerPerProjectTargetAndPackage) {
  struct Case {
    std::string path;
    int status;
    // Job ids change from run to run, so each answer's id is swapped for "ID" before comparing.
    Items items;  // with the job id replaced by "ID"
  } cases[] = {
      {"shop/runjob/deploy/alpha/inst/prod?packageName=p1&dictionaryItem=@@PORT@@=8080&dictionaryItem=@@A%20B@@=x%26y",
       200,
       {{"Deployment Job Id", "ID"},
        {"Deployment Job Status", "STARTED"},
        {"Project", "shop"},
        {"Package", "p1"},
        {"Target", "alpha.inst.prod"},
        {"Started by", "pxadmin"},
        {"Dictionary item", "@@PORT@@=8080"},
        {"Dictionary item", "@@A B@@=x&y"}}},
      {"shop/runjob/deploy/beta//c?packageName=",
       200,
       {{"Deployment Job Id", "ID"},
        {"Deployment Job Status", "STARTED"},
        {"Project", "shop"},
        {"Package", "p2"},
        {"Target", "beta..c"},
        {"Started by", "pxadmin"}}},
      {"shop/runjob/deploy/alpha/inst/test?packageName=p1",
       200,
       {{"Deployment Job Status", "NOT STARTED"}, {"Message", "No entity found for target alpha.inst.test"}}},
      {"nope/runjob/deploy/alpha/inst/prod?packageName=p1", 400, {{"Error", "Project 'nope' does not exist"}}},
      {"shop/runjob/deploy/alpha/inst/prod?packageName=p9",
       400,
       {{"Error", "Package 'p9' does not exist in project 'shop'"}}},
  };
  for (const auto& c : cases) {
    auto res = session_->put("deployment/" + c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.path;
    auto items = pageItems(res->body);
    ASSERT_TRUE(items) << res->body;
    if (!items->empty() && items->front().first == "Deployment Job Id") {
      // The id must be a positive integer without leading zeros before it is replaced.
      EXPECT_TRUE(std::regex_match(items->front().second, std::regex("[1-9][0-9]*")));
      items->front().second = "ID";
    }
    EXPECT_EQ(*items, c.items) << c.path;
  }
}

TEST_F(SandboxTest, DeploymentJobIdsGrow) {
  // Deploys once and reads the first item, the job id on success; -1 stands for any failure.
  auto jobId = [&] {
    auto res = session_->put("deployment/shop/runjob/deploy/alpha/inst/prod?packageName=p1");
    auto items = res ? pageItems(res->body) : std::nullopt;
    return items && !items->empty() ? std::stoll(items->front().second) : -1;
  };
  long long first = jobId();
  EXPECT_GT(first, 0);
  // Consecutive deployments get consecutive ids.
  EXPECT_EQ(jobId(), first + 1);
}

TEST_F(SandboxTest, JobPlanRunsAnswerByNumericId) {
  const Items started = {{"Job plan", "Nightly"},
                         {"Job plan id", "12"},
                         {"Status", std::string(kPlanPrefix) + "JobPlanStatus.RUNNING"},
                         {"Started by", "pxadmin"}};
  struct Case {
    std::string id;
    int status;
  } cases[] = {{"12", 200}, {"0012", 200}, {"%2B12", 200}, {"13", 400}, {"-12", 400}, {"12a", 400}};
  for (const auto& c : cases) {
    auto res = session_->put("deployment/jobPlan/run/" + c.id);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << c.id;
    auto items = pageItems(res->body);
    ASSERT_TRUE(items) << res->body;
    if (c.status == 200) {
      EXPECT_EQ(*items, started) << c.id;
    } else {
      ASSERT_EQ(items->size(), 1u) << c.id;
      // A missing plan gives one item whose value starts with the prefixed exception name.
      EXPECT_EQ((*items)[0].second.rfind(std::string(kPlanPrefix) + "JobPlanNotFoundException: ", 0), 0u)
          << (*items)[0].second;
    }
  }
}

// ---- request log ----

std::vector<nlohmann::json> readLog(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(testsupport::readFile(path));
  for (std::string line; std::getline(in, line);) {
    // Parsing with exceptions off turns a malformed line into a discarded value instead of
    // throwing, so the test can report it through is_discarded().
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return lines;
}

TEST_F(SandboxTest, RequestLogHoldsOneLinePerRequestAsSent) {
  std::string token = session_->login();
  session_->put("deployment/shop/runjob/deploy/alpha/inst/prod?packageName=&dictionaryItem=@@K@@=a%20b");
  session_->get("project/A%20B/list");
  session_->setToken("");
  session_->get("server/list");

  auto lines = readLog(sandbox_->requestLogPath());
  // SetUp's login and the one above come first, then the deploy, the target list and the tokenless
  // server list.
  ASSERT_EQ(lines.size(), 5u);  // two logins, then the three requests above
  for (const auto& line : lines) ASSERT_FALSE(line.is_discarded());

  const auto& login = lines[1];
  EXPECT_EQ(login["method"], "POST");
  EXPECT_EQ(login["path"], "/Halvorin/ws/user/create/token");
  EXPECT_EQ(login["headers"]["Content-Type"], "text/plain");
  auto record = nlohmann::json::parse(login["body"].get<std::string>());
  EXPECT_EQ(record["param1"], "pxadmin");
  EXPECT_EQ(login["status"], 200);

  const auto& deploy = lines[2];
  EXPECT_EQ(deploy["method"], "PUT");
  EXPECT_EQ(deploy["path"], "/Halvorin/ws/deployment/shop/runjob/deploy/alpha/inst/prod");
  // The path field stops before "?", and the query is kept raw and undecoded.
  EXPECT_EQ(deploy["query"], "packageName=&dictionaryItem=@@K@@=a%20b");
  EXPECT_EQ(deploy["headers"]["Authorization"], token);
  EXPECT_EQ(deploy["headers"]["Content-Type"], "text/xml");
  EXPECT_EQ(deploy["headers"]["Content-Length"], "4");
  EXPECT_EQ(deploy["body"], "null");
  EXPECT_EQ(deploy["status"], 200);
  // Only what the client sent: not the addresses the HTTP library adds.
  EXPECT_FALSE(deploy["headers"].contains("REMOTE_ADDR"));

  EXPECT_EQ(lines[3]["path"], "/Halvorin/ws/project/A%20B/list");
  EXPECT_EQ(lines[3]["query"], "");
  // "A B" names no project, hence 400.
  EXPECT_EQ(lines[3]["status"], 400);
  // After setToken("") the logged request has no Authorization header and is refused with 401.
  EXPECT_FALSE(lines[4]["headers"].contains("Authorization"));
  EXPECT_EQ(lines[4]["status"], 401);
}

// The log shows what the sandbox took from the request: segments and query
// parameters percent-decoded, "+" kept as "+" (it is no space here), a "%"
// without two hex digits kept as it is.
TEST_F(SandboxTest, RequestLogShowsTheDecodedRequest) {
  session_->login();
  session_->put(
      "deployment/a%2Fb+c/runjob/deploy/s%20t/i%25/c?packageName=p+1%2B2"
      "&dictionaryItem=@@K@@=x%26y=%zz");
  auto lines = readLog(sandbox_->requestLogPath());
  ASSERT_FALSE(lines.empty());
  const auto& deploy = lines.back();
  // The leading "" comes from the leading slash. Segments are split before decoding, so "a%2Fb+c"
  // stays one segment "a/b+c", and "i%25" becomes "i%".
  EXPECT_EQ(deploy["segments"],
            nlohmann::json::array({"", "Halvorin", "ws", "deployment", "a/b+c", "runjob", "deploy", "s t", "i%", "c"}));
  // Parameters are kept in query order as name and value pairs: "p+1%2B2" becomes "p+1+2", and
  // "%zz" stays as written.
  EXPECT_EQ(deploy["parameters"],
            nlohmann::json::array({{"packageName", "p+1+2"}, {"dictionaryItem", "@@K@@=x&y=%zz"}}));
}

}  // namespace
