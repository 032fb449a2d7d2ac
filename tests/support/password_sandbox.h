// A test fixture holding a px-sandbox that takes only kSandboxPassword, and a
// HOME of its own; nobody is logged in when a test begins.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/px_runner.h"
#include "support/sandbox.h"

namespace testsupport {

inline constexpr char kSandboxPassword[] = "Pw-q7Zr!x93-Lm";

class PasswordSandbox : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sandbox_.running()) << sandbox_.startLine(); }
  std::string loginFile() const { return home_.path() + "/.plexaro"; }
  // Logs in with the password, `env` added to the base environment.
  ProcessResult login(const std::map<std::string, std::string>& env = {}) {
    return runPx(home_.path(), {"login", "--url", sandbox_.url(), "--password", kSandboxPassword}, env);
  }

  Sandbox sandbox_{{}, {{"PX_SANDBOX_PASSWORD", kSandboxPassword}}};
  TempDir home_;
};

}  // namespace testsupport
