/*
 * Tests the server, project, job plan and environment list decoders. It checks that fields are
 * read in document order, that entries with other names or nesting are skipped, and that one
 * malformed value fails the whole document with a fixed message.
 */
#include "session/inventory.h"

#include <gtest/gtest.h>

#include "fuzz/whole_documents.h"

namespace session {
namespace {

TEST(Inventory, ServerListReadsEveryFieldInDocumentOrder) {
  Servers doc;
  // Of the entries, only the first Server and p:Server are taken. The lowercase server and the
  // Server nested inside status are skipped, and the stray text and trailing text are passed over.
  auto status = decodeServers(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "stray text & more\n"
      "<servers xmlns:p=\"urn:x\">"
      "<Server><displayname> Web 1 </displayname><hostnames>b</hostnames><status><Server/></status>"
      "<hostnames>a</hostnames><hostnames>c</hostnames><product>Linux</product><version>5.15</version>"
      "<serverEnabled> true </serverEnabled><optlock>3</optlock><buildStore>/b</buildStore>"
      "<hostname>web01</hostname><environmentProperties><id>1</id><key>k</key><value>v</value>"
      "</environmentProperties><pluginDataSet><id>-32768</id><pluginData>d</pluginData></pluginDataSet>"
      "</Server><server><displayname>ignored</displayname></server>"
      "<p:Server><displayname>Db</displayname><serverEnabled/></p:Server></servers>trailing",
      doc);
  ASSERT_FALSE(status) << status->message;
  ASSERT_EQ(doc.server.size(), 2u);
  const Server& web = doc.server[0];
  // Text values keep their surrounding spaces.
  EXPECT_EQ(web.displayname, " Web 1 ");
  // The hostnames are split by a status element and still come out in document order.
  EXPECT_EQ(web.hostnames, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(web.product + " " + web.version, "Linux 5.15");
  EXPECT_TRUE(web.serverEnabled);
  EXPECT_EQ(web.optlock, 3);
  EXPECT_EQ(web.buildStore, "/b");
  EXPECT_EQ(web.hostname, "web01");
  ASSERT_EQ(web.environmentProperties.size(), 1u);
  EXPECT_EQ(web.environmentProperties[0].value, "v");
  ASSERT_TRUE(web.pluginDataSet);
  // -32768 is the smallest value a 16-bit id holds.
  EXPECT_EQ(web.pluginDataSet->id, -32768);
  EXPECT_EQ(doc.server[1].displayname, "Db");
  // An empty boolean element decodes without failing and leaves the member false.
  EXPECT_FALSE(doc.server[1].serverEnabled);
}

TEST(Inventory, MalformedValueInAnyFieldFailsTheWholeDocument) {
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {"<s><Server><pluginDataSet><id>40000</id></pluginDataSet></Server></s>",
       "parsing integer \"40000\": value out of range"},
      {"<s><Server><optlock> </optlock></Server></s>", "parsing integer \"\": invalid syntax"},
      {"<s><Server><serverEnabled> yes </serverEnabled></Server></s>", "parsing boolean \"yes\": invalid syntax"},
      {"", "EOF"},
      // Stray text before the list is passed over, lines still counted.
      {"only text", "EOF"},
      {"stray\n<s>\n</t>", "XML syntax error on line 3: element <s> closed by </t>"},
  };
  for (const auto& c : cases) {
    Servers doc;
    auto status = decodeServers(c.body, doc);
    // A set status means failure, and its message is compared word for word.
    ASSERT_TRUE(status) << c.body;
    EXPECT_EQ(status->message, c.message) << c.body;
  }
}

TEST(Inventory, ProjectsJobPlansAndEnvironments) {
  Projects projects;
  ASSERT_FALSE(
      decodeProjects("<Projects><Project><name>shop</name><description>Web shop</description><owner>"
                     "<username>ann</username><enabled>1</enabled></owner><owner><email>a@x</email></owner>"
                     "</Project></Projects>",
                     projects));
  ASSERT_EQ(projects.project.size(), 1u);
  // The two owner elements merge into one Owner.
  ASSERT_TRUE(projects.project[0].owner);
  EXPECT_EQ(projects.project[0].owner->username, "ann");
  EXPECT_EQ(projects.project[0].owner->email, "a@x");

  JobPlans plans;
  // 2147483648 is one more than the largest 32-bit value, so the whole list fails.
  auto status = decodeJobPlans("<JobPlans><JobPlan><id>2147483648</id></JobPlan></JobPlans>", plans);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->message, "parsing integer \"2147483648\": value out of range");

  Environments envs;
  ASSERT_FALSE(
      decodeEnvironments("<Environments><environment><name>app</name><envType live=\"yes\" name=\"PROD\">"
                         "<configurationApprovalGroup>ops</configurationApprovalGroup></envType></environment>"
                         "<Environment><name>skipped</name></Environment><environment><name>bare</name>"
                         "</environment></Environments>",
                         envs));
  ASSERT_EQ(envs.environment.size(), 2u);
  ASSERT_TRUE(envs.environment[0].envType);
  EXPECT_EQ(envs.environment[0].envType->live, "yes");
  EXPECT_EQ(envs.environment[0].envType->name, "PROD");
  EXPECT_EQ(envs.environment[0].envType->configurationApprovalGroup, "ops");
  // The bare environment has no envType element, so the optional stays empty.
  EXPECT_FALSE(envs.environment[1].envType);
}

}  // namespace
}  // namespace session
