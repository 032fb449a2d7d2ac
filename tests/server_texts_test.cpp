// Bad input reaching the tables: ill-formed UTF-8 in arguments and in server
// texts, control characters, a NUL before the root, a document nested a
// million deep, a cell of 150,000 words and a listing larger than memory.
// Nothing may crash, tables stay aligned, failures get their fixed texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "support/fake_server.h"
#include "support/logged_in_sandbox.h"
#include "support/px_runner.h"
#include "support/raw_server.h"
#include "support/sandbox.h"
#include "support/table_shape.h"

namespace {

using testsupport::ProcessResult;
using testsupport::readFile;
using testsupport::runPx;
using testsupport::writeFile;

const char kNoSession[] = "\nNo login session found!\nPlease, perform a login before requesting any action.\n\n";
const char kInvalidSession[] =
    "\nInvalid login session found!\nPlease, perform a new login before requesting any action.\n\n";

using testsupport::expectAligned;
using testsupport::tableLines;

using AgainstSandbox = testsupport::LoggedInSandbox;

// Ill-formed UTF-8 typed as a server name travels to the server and comes
// back in the notice table, which must still be a rectangle.
TEST_F(AgainstSandbox, IllFormedArgumentsKeepTheTableAligned) {
  for (const std::string& name : {
           std::string("\xff\xfe"),
           std::string("web\x80\xc3(01"),                        // lone continuation, cut sequence
           std::string("\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80"),  // overlong, surrogate, above U+10FFFF
           std::string("\xe4\xb8\xad\xff\xe6\x96\x87 long-name-to-wrap-over-two-lines\xfe"),
       }) {
    SCOPED_TRACE(testing::PrintToString(name));
    ProcessResult r = runPx(home_.path(), {"listInstallations", name});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.out.starts_with("\n+-")) << r.out;
    expectAligned(r.out);
  }
}

// The login file in every wrong shape; the working shapes list the servers.

// Documents from a server inside the test, with a session for it.
class ServerTexts : public testing::Test {
 protected:
  // Serves `body` for every GET below the web-service root.
  void serve(std::string body) {
    server_.server().Get("/Halvorin/ws/.*", [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/xml");
    });
    ASSERT_TRUE(server_.start());
    writeFile(home_.path() + "/.plexaro",
              testsupport::loginFileFor("127.0.0.1:" + std::to_string(server_.port()), "/Halvorin", "tok"));
  }
  ProcessResult px(const std::vector<std::string>& args) {
    return testsupport::runPxWith({.home = home_.path(), .args = args});
  }

  testsupport::FakeServer server_;
  testsupport::TempDir home_;
};

std::string serverList(const std::string& displayname) {
  return "<Servers><Server><displayname>" + displayname +
         "</displayname><hostnames>web01</hostnames><hostnames>web01-backup</hostnames>"
         "<product>Linux</product></Server><Server><displayname>plain</displayname></Server></Servers>";
}

// Replacement characters, wide characters and long words in a server text
// keep the table aligned.
TEST_F(ServerTexts, OddTextsStayAligned) {
  serve(serverList("A&#xFFFD;B \xe4\xb8\xad\xe6\x96\x87 &#xfffd;&#xfffd; " + std::string(40, 'w') +
                   " \xc3\xa9t\xc3\xa9 end"));
  ProcessResult r = px({"listServers"});
  EXPECT_EQ(r.status, 0) << r.out;
  expectAligned(r.out);
}

// Ill-formed UTF-8 inside the XML document makes it malformed: a decode
// failure, never a table.
TEST_F(ServerTexts, IllFormedUtf8InADocumentIsRefused) {
  serve(serverList("Web\xff\xfe server"));
  ProcessResult r = px({"listServers"});
  EXPECT_TRUE(r.out.starts_with("\nXML syntax error on line 1: ")) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
  EXPECT_EQ(r.status, 1);
}

// Control characters in server texts are shown, never obeyed: a carriage
// return would send the cursor back over the left border, a tab past the
// column, U+0085, U+009B, DEL and U+202E could hide or reorder what a row
// shows.
TEST_F(ServerTexts, ControlCharactersAreShownNotObeyed) {
  serve(
      "<Projects><Project><name>p\tq</name><description>one&#13;two\tthree&#x85;four&#x202E;five&#13;\n"
      "six&#x9b;2J&#x7f;</description></Project></Projects>");
  ProcessResult r = px({"listProjects"});
  ASSERT_EQ(r.status, 0) << r.out;
  expectAligned(r.out);
  const std::string replacement = "\xEF\xBF\xBD";
  EXPECT_NE(r.out.find("| p q  | one" + replacement + "two three" + replacement + "four" + replacement + "five |"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("|      | six" + replacement + "2J" + replacement), std::string::npos) << r.out;
  for (const std::string shown : {"\r", "\t", "\x7f", "\xC2\x85", "\xC2\x9B", "\xE2\x80\xAE"}) {
    EXPECT_EQ(r.out.find(shown), std::string::npos) << testing::PrintToString(shown) << " in " << r.out;
  }
}

// Text passed over before the root element must still be made of characters
// that XML allows: a NUL there makes the document malformed.
TEST_F(ServerTexts, NulBeforeTheRootIsRefused) {
  serve("banner\n" + std::string(1, '\0') + serverList("web"));
  ProcessResult r = px({"listServers"});
  EXPECT_EQ(r.out, "\nXML syntax error on line 2: not well-formed (invalid token)\n") << r.out;
  EXPECT_EQ(r.status, 1);
}

// A million open tags give a clear error, not a stack overflow, for the
// inventory documents and for the result page alike.
TEST_F(ServerTexts, MillionOpenTags) {
  std::string body;
  for (int i = 0; i < 1000000; ++i) body += "<a>";
  serve(body);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"listServers"}, {"listTargets", "shop"}}) {
    SCOPED_TRACE(args[0]);
    ProcessResult r = px(args);
    EXPECT_TRUE(r.out.starts_with("\nXML syntax error on line 1: ")) << r.out.substr(0, 300);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out.substr(0, 300);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
  }
}

// A project description of 150,000 words is wrapped into the table whole,
// in order, within a generous time.
TEST_F(ServerTexts, CellOfManyWords) {
  std::vector<std::string> words;
  std::string description;
  for (int i = 0; i < 150000; ++i) {
    words.push_back("w" + std::to_string(i * 7919 % 100000));
    description += (i ? " " : "") + words.back();
  }
  serve("<Projects><Project><name>big</name><description>" + description + "</description></Project></Projects>");
  ProcessResult r = px({"listProjects"});
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 300);
  expectAligned(r.out);

  // The rows between the line under the header and the bottom border.
  std::vector<std::string> lines = tableLines(r.out);
  std::vector<std::string> seen;
  for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::istringstream cell(line.substr(line.find(" | ") + 3));
    for (std::string word; cell >> word && word != "|";) seen.push_back(word);
  }
  EXPECT_EQ(seen, words);
}

// A listing of some 60 MB under a limit of 110 MB of address space: its
// table, kept until its column widths are known, does not fit, and memory
// runs out while the list is read and laid out (in either thread). px ends
// with its failure message on standard output and exit status 1, never an
// abort (which could leave a core file holding the session token).
TEST(OutOfMemory, LargeListingEndsWithAMessage) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space and ends the process itself on a "
                  "failed allocation";
#endif
  std::string body = "<Servers>";
  for (int i = 0; body.size() < (60u << 20); ++i) {
    const std::string n = std::to_string(i);
    // Wrapped into three lines of a table wider than the entry's text.
    body += "<Server><displayname>Server " + n +
            " in the big hall of the north wing, second row, rack seven, third shelf from the top</displayname>"
            "<hostnames>host-" +
            n + ".example.org</hostnames></Server>";
  }
  body += "</Servers>";
  const std::string answer =
      "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n" + body;
  testsupport::RawServer server([&](int fd, const std::string&) {
    testsupport::sendAll(fd, answer);
    return testsupport::AfterScript::kClose;
  });
  ASSERT_TRUE(server.start());
  testsupport::TempDir home;
  writeFile(home.path() + "/.plexaro",
            testsupport::loginFileFor("127.0.0.1:" + std::to_string(server.port()), "/Halvorin", "tok"));

  testsupport::ProcessOptions options;
  options.env = testsupport::baseEnvironment(home.path());
  // One malloc arena: a second thread's own arena reserves 64 MB of address
  // space, which the limit leaves room for only by chance, and without one
  // glibc maps each allocation of that thread by itself, so slowly that the
  // run would crawl instead of running out.
  options.env["MALLOC_ARENA_MAX"] = "1";
  options.timeoutSeconds = 120;
  const ProcessResult r = testsupport::runProcess(
      {"/bin/sh", "-c", "ulimit -v 112640 && exec \"$1\" listServers", "sh", testsupport::pxBinary()}, options);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(r.out.ends_with("\nOut of memory: the command was stopped.\n\n"))
      << r.out.substr(0, 300) << " ... " << r.out.substr(r.out.size() - 300);
  EXPECT_EQ(r.err, "");
}

}  // namespace
