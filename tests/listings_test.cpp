// The listings end to end: every listing's table, its request to px-sandbox,
// and the listing road with many rows (10,000 servers from a sandbox fixture,
// some with several host names, and rows late in the list that widen a column
// after thousands of rows were rendered ahead).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/fake_server.h"
#include "support/logged_in_sandbox.h"
#include "support/px_runner.h"
#include "support/sandbox.h"

namespace {

using testsupport::readFile;
using testsupport::runPx;

// A session with px-sandbox, logged in once per test.
using AgainstSandbox = testsupport::LoggedInSandbox;

using Case = testsupport::RunCase;

// Each listing must match exactly, write nothing to stderr and exit 0. Header cells are centred
// and body cells left-aligned. A second host name takes its own line with the other cells blank. A
// server with no installations gets a one-cell notice wrapped to the table width. A project with
// no targets prints only two "+" borders.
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
  // Only the last request, for listTargets reports, is inspected. It must be a GET carrying a
  // text/xml Content-Type header.
  auto request = lastRequest();
  EXPECT_EQ(request["method"], "GET");
  EXPECT_EQ(request["path"], "/Halvorin/ws/project/reports/list");
  EXPECT_EQ(request["headers"]["Content-Type"], "text/xml");
}

// The widening rows sit late, at 9000 and 9900, so thousands of rows come before each column
// grows. The accented row sits mid-list.
constexpr int kServers = 10000;
constexpr int kWideName = 9000;  // widens the display-name column (one word: not wrapped)
constexpr int kWideHost = 9900;  // widens the host-name column
constexpr int kAccented = 5000;  // more bytes than display cells

// One expected row. serverAt builds it from the index alone, so the fixture and the checks agree
// without storing the list.
struct Server {
  std::string name;
  std::vector<std::string> hosts;
  std::string product;
  bool enabled;
};

// Every seventh server has two host names.
Server serverAt(int i) {
  // "srv%05d" pads to five digits: 42 gives "srv00042", nine bytes with its NUL, which fits in id.
  char id[16];
  std::snprintf(id, sizeof id, "srv%05d", i);
  // Every multiple of 3 is disabled, e.g. 0, 3 and 9999.
  Server s{"Server " + std::to_string(i), {id}, "Linux 5.15", i % 3 != 0};
  // Indices 0, 7, …, 9996 give 1429 servers two hosts. Index 9900 also has two, srv09900 and the
  // long name, so 1430 servers take a second line.
  if (i % 7 == 0) s.hosts.push_back(std::string(id) + "-backup");
  if (i == kWideName) s.name = "A-display-name-that-came-late-and-is-one-long-word";
  if (i == kWideHost) s.hosts.push_back("a-host-name-that-came-late.example.org");
  if (i == kAccented) s.product = "L\xC3\xAFn\xC3\xBCx 5.15";  // "Lïnüx": 7 cells, 9 bytes
  return s;
}

std::string fixture() {
  nlohmann::json servers = nlohmann::json::array();
  for (int i = 0; i < kServers; ++i) {
    const Server s = serverAt(i);
    // The product is cut at its last space: "Linux 5.15" is sent as product "Linux" with version
    // "5.15", and the OS column joins them back.
    servers.push_back({{"hostname", s.hosts[0]},
                       {"displayname", s.name},
                       {"hostnames", s.hosts},
                       {"product", s.product.substr(0, s.product.rfind(' '))},
                       {"version", "5.15"},
                       {"serverEnabled", s.enabled}});
  }
  // Projects and job plans are empty arrays, since only listServers runs against this fixture.
  return nlohmann::json{
      {"servers", servers}, {"projects", nlohmann::json::array()}, {"jobPlans", nlohmann::json::array()}}
      .dump();
}

// Code points: every text here is narrow.
std::size_t cells(const std::string& text) {
  std::size_t n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "ï" is 0xC3 0xAF, two
  // bytes but one count.
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Pads by cells, not bytes, so the accented product line carries more bytes than a plain one of
// the same width. The width is always a column maximum, so it is never below the text's cells.
std::string padded(const std::string& text, std::size_t width) { return text + std::string(width - cells(text), ' '); }

TEST(LongListing, TenThousandServersInOneTableOfEvenLines) {
  testsupport::TempDir dir;
  testsupport::writeFile(dir.path() + "/fixture.json", fixture());
  testsupport::Sandbox sandbox({"--fixture", dir.path() + "/fixture.json"});
  ASSERT_TRUE(sandbox.running()) << sandbox.startLine();
  testsupport::TempDir home;
  ASSERT_EQ(runPx(home.path(), {"login", "--url", sandbox.url()}).status, 0);

  const testsupport::ProcessResult r = runPx(home.path(), {"listServers"});
  // The output runs to about 11,000 lines, so a failure shows only its first 2000 characters.
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);

  std::vector<std::string> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);

  // The widths the whole table takes, the late rows included.
  std::size_t widths[4] = {cells("DISPLAY NAME"), cells("HOSTNAMES"), cells("OS TYPE & VERSION"), cells("ENABLED?")};
  // One display line per host name: 10,000 servers plus 1430 second hosts give 11,430 lines, so
  // 11,436 lines in all.
  std::size_t displayLines = 0;
  for (int i = 0; i < kServers; ++i) {
    const Server s = serverAt(i);
    // The widths come from all 10,000 rows, the late ones included.
    widths[0] = std::max(widths[0], cells(s.name));
    for (const std::string& host : s.hosts) widths[1] = std::max(widths[1], cells(host));
    widths[2] = std::max(widths[2], cells(s.product));
    displayLines += s.hosts.size();
  }
  auto row = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    return "| " + padded(a, widths[0]) + " | " + padded(b, widths[1]) + " | " + padded(c, widths[2]) + " | " +
           padded(d, widths[3]) + " |";
  };
  // Each column gets its width plus two dashes, for the space on either side of the cell text.
  const std::string border = "+" + std::string(widths[0] + 2, '-') + "+" + std::string(widths[1] + 2, '-') + "+" +
                             std::string(widths[2] + 2, '-') + "+" + std::string(widths[3] + 2, '-') + "+";

  // An empty line, border, header, border, the rows, border, an empty line.
  ASSERT_EQ(lines.size(), displayLines + 6);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], border);
  // The header is checked only for its length in cells, since its centred text is not rebuilt
  // here.
  EXPECT_EQ(cells(lines[2]), border.size());
  EXPECT_EQ(lines[3], border);
  EXPECT_EQ(lines[lines.size() - 2], border);
  EXPECT_EQ(lines.back(), "");

  // Every row, in order, with the widths of the whole table: the rows
  // rendered before a column widened were widened too.
  std::size_t at = 4;
  for (int i = 0; i < kServers; ++i) {
    const Server s = serverAt(i);
    const std::string enabled = s.enabled ? "true" : "false";
    // ASSERT stops at the first mismatch, so one misaligned row does not report thousands of
    // failures.
    ASSERT_EQ(lines[at++], row(s.name, s.hosts[0], s.product, enabled)) << "server " << i;
    // Each extra host gets its own line, with the other three cells blank but padded to full
    // width.
    for (std::size_t h = 1; h < s.hosts.size(); ++h) ASSERT_EQ(lines[at++], row("", s.hosts[h], "", "")) << i;
  }
}

}  // namespace
