#include "session/inventory.h"

#include <gtest/gtest.h>

namespace session {
namespace {

TEST(Inventory, ServerListReadsEveryFieldInDocumentOrder) {
  Servers doc;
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
  ASSERT_EQ(doc.Server.size(), 2u);
  const Server& web = doc.Server[0];
  EXPECT_EQ(web.Displayname, " Web 1 ");
  EXPECT_EQ(web.Hostnames, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(web.Product + " " + web.Version, "Linux 5.15");
  EXPECT_TRUE(web.ServerEnabled);
  EXPECT_EQ(web.Optlock, 3);
  EXPECT_EQ(web.BuildStore, "/b");
  EXPECT_EQ(web.Hostname, "web01");
  ASSERT_EQ(web.EnvironmentProperties.size(), 1u);
  EXPECT_EQ(web.EnvironmentProperties[0].Value, "v");
  ASSERT_TRUE(web.PluginDataSet);
  EXPECT_EQ(web.PluginDataSet->Id, -32768);
  EXPECT_EQ(doc.Server[1].Displayname, "Db");
  EXPECT_FALSE(doc.Server[1].ServerEnabled);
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
  ASSERT_EQ(projects.Project.size(), 1u);
  ASSERT_TRUE(projects.Project[0].Owner);
  EXPECT_EQ(projects.Project[0].Owner->Username, "ann");
  EXPECT_EQ(projects.Project[0].Owner->Email, "a@x");

  JobPlans plans;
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
  ASSERT_EQ(envs.Environment.size(), 2u);
  ASSERT_TRUE(envs.Environment[0].EnvType);
  EXPECT_EQ(envs.Environment[0].EnvType->Live, "yes");
  EXPECT_EQ(envs.Environment[0].EnvType->Name, "PROD");
  EXPECT_EQ(envs.Environment[0].EnvType->ConfigurationApprovalGroup, "ops");
  EXPECT_FALSE(envs.Environment[1].EnvType);
}

}  // namespace
}  // namespace session
