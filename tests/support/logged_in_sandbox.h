// A test fixture holding a px-sandbox and a HOME of its own, logged in to the
// sandbox once before each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/px_runner.h"
#include "support/sandbox.h"

namespace testsupport {

class LoggedInSandbox : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sandbox_.running()) << sandbox_.startLine();
    const ProcessResult r = runPx(home_.path(), {"login", "--url", sandbox_.url()});
    ASSERT_EQ(r.status, 0) << r.out;
  }
  // Runs px in this fixture's HOME.
  ProcessResult px(const std::vector<std::string>& args) { return runPx(home_.path(), args); }
  std::string loginFile() const { return home_.path() + "/.plexaro"; }
  // The last request the sandbox received.
  nlohmann::json lastRequest() const {
    const std::vector<nlohmann::json> all = sandbox_.requests();
    if (all.empty()) {
      ADD_FAILURE() << "the sandbox logged no request";
      return {};
    }
    return all.back();
  }

  Sandbox sandbox_;
  TempDir home_;
};

}  // namespace testsupport
