// px fed bad input: ill-formed UTF-8 in arguments and in server texts, login
// files of every wrong kind, no HOME, a document nested a million deep and a
// cell of 150,000 words. Nothing may crash, tables stay aligned, failures get
// their fixed texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "support/fake_server.h"
#include "support/px_run.h"
#include "support/px_runner.h"
#include "support/raw_server.h"
#include "support/sandbox.h"

namespace {

using testsupport::ProcessResult;
using testsupport::readFile;
using testsupport::runPx;
using testsupport::writeFile;

const char kNoSession[] = "\nNo login session found!\nPlease, perform a login before requesting any action.\n\n";
const char kInvalidSession[] =
    "\nInvalid login session found!\nPlease, perform a new login before requesting any action.\n\n";

// Display width of one table line, measured independently of the program:
// each ill-formed byte shows as one replacement character (one cell), CJK
// ideographs take two cells, the other code points used here one. Any other
// code point is a test failure, so the measure never guesses.
std::size_t cellsOf(std::string_view line) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x80) {
      width += lead >= 0x20 && lead != 0x7f ? 1 : 0;
      ++i;
      continue;
    }
    std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                         : lead >= 0xe0 && lead <= 0xef ? 3
                         : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                        : 0;
    char32_t cp = lead & (0x7f >> length);
    bool ok = length > 0 && i + length <= line.size();
    for (std::size_t k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(line[i + k]);
      ok = (next & 0xc0) == 0x80;
      cp = (cp << 6) | (next & 0x3f);
    }
    ok = ok && !(length == 3 && cp < 0x800) && !(cp >= 0xd800 && cp <= 0xdfff) &&
         !(length == 4 && (cp < 0x10000 || cp > 0x10ffff));
    if (!ok) {
      width += 1;
      ++i;
      continue;
    }
    if (cp >= 0x4e00 && cp <= 0x9fff) {
      width += 2;
    } else if (cp == 0xfffd || (cp >= 0xc0 && cp <= 0xff)) {
      width += 1;
    } else {
      ADD_FAILURE() << "no width known for U+" << std::hex << static_cast<unsigned>(cp);
    }
    i += length;
  }
  return width;
}

// The lines of the one table in `out` (those beginning with "+" or "|").
std::vector<std::string> tableLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("+") || line.starts_with("|")) lines.push_back(line);
  }
  return lines;
}

// Every line of the table as wide as its top border, which frames it.
void expectAligned(const std::string& out) {
  std::vector<std::string> lines = tableLines(out);
  ASSERT_GE(lines.size(), 3u) << out;
  EXPECT_TRUE(lines.front().starts_with("+-") && lines.front() == lines.back()) << out;
  const std::size_t width = cellsOf(lines.front());
  for (const auto& line : lines) EXPECT_EQ(cellsOf(line), width) << line;
}

class AgainstSandbox : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox_.running()) << sandbox_.startLine();
    ProcessResult r = runPx(home_.path(), {"login", "--url", sandbox_.url()});
    ASSERT_EQ(r.status, 0) << r.out;
    session_ = readFile(loginFile());
  }
  std::string loginFile() const { return home_.path() + "/.plexaro"; }

  testsupport::Sandbox sandbox_;
  testsupport::TempDir home_;
  std::string session_;  // the login file a login left
};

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
TEST_F(AgainstSandbox, LoginFileShapes) {
  const std::string file = loginFile();
  const std::string elsewhere = home_.path() + "/session.json";
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 7 % 256);
  // A session whose unused user name makes the file 100 MB: no login file is
  // that large.
  std::string huge = session_;
  huge.replace(huge.find("\"param1\": \"pxadmin\""), 19,
               "\"param1\": \"" + std::string(std::size_t{100} << 20, 'u') + "\"");

  const struct {
    const char* name;
    std::function<void()> make;
    std::string out;  // "" = the server list is printed
  } cases[] = {
      {"symbolic link to a valid file",
       [&] {
         writeFile(elsewhere, session_);
         std::filesystem::create_symlink("session.json", file);
       },
       ""},
      {"dangling symbolic link", [&] { std::filesystem::create_symlink("missing.json", file); }, kNoSession},
      {"empty file", [&] { writeFile(file, ""); }, kInvalidSession},
      {"binary file", [&] { writeFile(file, binary); }, kInvalidSession},
      {"a NUL and text after the session", [&] { writeFile(file, session_ + std::string(1, '\0') + "junk"); },
       kInvalidSession},
      {"100 MB", [&] { writeFile(file, huge); }, kInvalidSession},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    std::filesystem::remove(elsewhere);
    c.make();
    ProcessResult r = testsupport::runPxWith({.home = home_.path(), .args = {"listServers"}});
    if (c.out.empty()) {
      EXPECT_EQ(r.status, 0) << r.out.substr(0, 500);
      expectAligned(r.out);
    } else {
      EXPECT_EQ(r.out, c.out);
      EXPECT_EQ(r.status, 1);
    }
  }
}

// A login through a symbolic link rewrites the file it points to and leaves
// the link in place.
TEST_F(AgainstSandbox, LoginThroughSymbolicLink) {
  const std::string file = loginFile();
  const std::string target = home_.path() + "/session.json";
  std::filesystem::rename(file, target);
  std::filesystem::create_symlink("session.json", file);
  ProcessResult r = runPx(home_.path(), {"login", "--url", sandbox_.url()});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  std::string written = readFile(target);
  EXPECT_NE(written, session_);  // a new token
  EXPECT_EQ(written.size(), session_.size());
  EXPECT_NE(runPx(home_.path(), {"status"}).out.find("* Successfully logged in to '"), std::string::npos);
}

// A login replaces the login file as its owner left it: a read-only file is
// not touched, a file in a folder that takes no new file is written in place,
// and a file the superuser replaces keeps its owner. Runs as root, which may
// run px as another user and give files away.
TEST_F(AgainstSandbox, LoginKeepsWhatTheFileOwnerSet) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run px as another user";
  constexpr unsigned kOther = 65534;  // nobody
  const ProcessResult probe = testsupport::runPxWith({.home = home_.path(), .args = {"--help"}, .user = kOther});
  if (probe.status != 0) GTEST_SKIP() << "px does not run as user " << kOther << " from here: " << probe.out;
  const std::string file = loginFile();
  const struct {
    const char* name;
    unsigned folderOwner;
    mode_t mode;
    std::optional<unsigned> user;  // px's user; root when unset
    bool written;                  // else a failure to open the file, exit status 1
  } cases[] = {
      {"read-only file", kOther, 0400, kOther, false},
      {"folder that takes no new file", 0, 0600, kOther, true},
      {"the superuser logs in with another user's home", kOther, 0600, std::nullopt, true},
  };
  ASSERT_EQ(chmod(home_.path().c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(file, session_);
    ASSERT_EQ(chown(home_.path().c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chown(file.c_str(), kOther, kOther), 0);
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    ProcessResult r =
        testsupport::runPxWith({.home = home_.path(), .args = {"login", "--url", sandbox_.url()}, .user = c.user});
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, kOther);
    EXPECT_EQ(after.st_gid, kOther);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    if (c.written) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_NE(readFile(file), session_);  // a new token
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(r.out.ends_with("open " + file + ": Permission denied\n")) << r.out;
      EXPECT_EQ(readFile(file), session_);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home_.path())) {
      names.push_back(entry.path().filename());
    }
    EXPECT_EQ(names, std::vector<std::string>{".plexaro"});  // no temporary file left
  }
  ASSERT_EQ(chown(home_.path().c_str(), 0, 0), 0);
}

TEST(LoginFileUnreadable, IsAnInvalidSession) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: file permissions do not stop reading";
  testsupport::TempDir home;
  const std::string file = home.path() + "/.plexaro";
  writeFile(file, testsupport::loginFileFor("127.0.0.1:1", "/Halvorin", "t"));
  ASSERT_EQ(chmod(file.c_str(), 0), 0);
  ProcessResult r = runPx(home.path(), {"listServers"});
  EXPECT_EQ(r.out, kInvalidSession);
  EXPECT_EQ(r.status, 1);
}

// Without HOME the home directory comes from "getent"; when it cannot be
// found through PATH the command fails with its fixed text. With PATH unset
// or empty, a getent in the working directory is not run either.
TEST(NoHome, GetentMissing) {
  testsupport::TempDir home, emptyBin, workDir;
  const std::string ran = workDir.path() + "/ran";
  writeFile(workDir.path() + "/getent",
            "#!/bin/sh\ntouch '" + ran + "'\necho 'user:x:0:0::" + home.path() + ":/bin/sh'\n");
  ASSERT_EQ(chmod((workDir.path() + "/getent").c_str(), 0755), 0);
  const std::optional<std::string> paths[] = {emptyBin.path(), std::nullopt, ""};
  const struct {
    std::vector<std::string> args;
    std::string before;  // printed before the failure
  } cases[] = {{{"status"}, "\n"}, {{"listServers"}, "\n"}, {{"logout"}, "\n\n"}};
  for (const auto& path : paths) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.args[0] + ", PATH " + (path ? "\"" + *path + "\"" : "unset"));
      ProcessResult r = testsupport::runPxWith({.home = home.path(),
                                                .args = c.args,
                                                .env = {{"HOME", std::nullopt}, {"PATH", path}},
                                                .workingDirectory = workDir.path()});
      EXPECT_EQ(r.out, c.before + "exec: \"getent\": executable file not found in $PATH\n");
      EXPECT_EQ(r.status, 1);
      EXPECT_FALSE(std::filesystem::exists(ran));
      EXPECT_TRUE(std::filesystem::is_empty(home.path()));
    }
  }
}

// With HOME unset or empty, the sixth field of the password entry that
// "getent passwd <uid>" prints is the home directory. The getent here is a
// script that points into a temporary folder and notes its arguments.
TEST(NoHome, GetentGivesTheHome) {
  testsupport::Sandbox sandbox;
  ASSERT_TRUE(sandbox.running()) << sandbox.startLine();
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "HOME empty" : "HOME unset");
    testsupport::TempDir dir;
    const std::string bin = dir.path() + "/bin", home = dir.path() + "/home/user";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(home);
    writeFile(bin + "/getent", "#!/bin/sh\necho \"$@\" > '" + dir.path() + "/args'\necho 'user:x:" +
                                   std::to_string(getuid()) + ":0:A User:" + home + ":/bin/sh'\n");
    ASSERT_EQ(chmod((bin + "/getent").c_str(), 0755), 0);

    auto px = [&](std::vector<std::string> args) {
      return testsupport::runPxWith(
          {.args = args, .env = {{"HOME", empty ? std::optional<std::string>("") : std::nullopt}, {"PATH", bin}}});
    };
    ProcessResult r = px({"login", "--url", sandbox.url()});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readFile(dir.path() + "/args"), "passwd " + std::to_string(getuid()) + "\n");
    EXPECT_NE(readFile(home + "/.plexaro").find("\"token\": "), std::string::npos);
    r = px({"status"});
    EXPECT_NE(r.out.find("* Successfully logged in to '"), std::string::npos) << r.out;
  }
}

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

}  // namespace

namespace {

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
