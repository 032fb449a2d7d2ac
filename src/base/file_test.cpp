/*
 * Tests cleanPath against a table of inputs, and replaceFileAtomically in a fresh folder under the
 * system temporary directory, checking the written content, the resulting mode bits and that no
 * temporary copy is left beside the file.
 */
#include "base/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace base {
namespace {

namespace fs = std::filesystem;

TEST(CleanPath, Table) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"/home/ann/.plexaro", "/home/ann/.plexaro"},
      {"/home/ann//.plexaro", "/home/ann/.plexaro"},
      {"/home/./ann/../bob/.plexaro", "/home/bob/.plexaro"},
      {"/../.plexaro", "/.plexaro"},
      {"rel/../../x", "../x"},
      {"", "."},
      {"//", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanPath(c.in), c.out) << c.in;
}

class ReplaceFile : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps concurrent test runs from sharing one folder.
    dir_ = fs::temp_directory_path() / ("px-login-file-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static mode_t mode(const fs::path& p) {
    struct stat st;
    EXPECT_EQ(stat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  // Nothing but `expected` is left in the folder: no temporary file.
  void expectOnly(std::vector<std::string> expected) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
  }

  fs::path dir_;
};

TEST_F(ReplaceFile, NewFileIsOwnerOnly) {
  // The umask is fixed so that the expected mode does not depend on the environment running the
  // test.
  mode_t old = umask(022);
  auto status = replaceFileAtomically(dir_ / ".plexaro", "{}");
  umask(old);
  ASSERT_FALSE(status) << status->message;
  EXPECT_EQ(read(dir_ / ".plexaro"), "{}");
  EXPECT_EQ(mode(dir_ / ".plexaro"), 0600u);
  expectOnly({".plexaro"});
}

TEST_F(ReplaceFile, ExistingModeKeptButNeverWiderThanOwnerOnly) {
  // The old mode is masked with 0600: 0644 & 0600 gives 0600, and 0200 & 0600 stays 0200, so a
  // write-only file keeps its mode.
  const struct { mode_t before, after; } cases[] = {{0600, 0600}, {0644, 0600}, {0666, 0600}, {0200, 0200}};
  for (const auto& c : cases) {
    fs::path p = dir_ / ".plexaro";
    // The old content is longer than the new, so any leftover tail would make the later read
    // differ from "new".
    std::ofstream(p) << "old content that is longer";
    chmod(p.c_str(), c.before);
    auto status = replaceFileAtomically(p, "new");
    ASSERT_FALSE(status) << status->message;
    EXPECT_EQ(mode(p), c.after) << std::oct << c.before;
    // Reopened to 0600 so that the 0200 case can be read back and the next case's ofstream can
    // open the file.
    chmod(p.c_str(), 0600);
    EXPECT_EQ(read(p), "new");
  }
}

// A file its owner made read-only is left as it is; the superuser, whom
// permissions do not stop, replaces it and keeps the mode.
TEST_F(ReplaceFile, ReadOnlyFileIsLeftAsItIs) {
  fs::path p = dir_ / ".plexaro";
  std::ofstream(p) << "old";
  chmod(p.c_str(), 0400);
  auto status = replaceFileAtomically(p, "new");
  // The superuser passes the write-access check, so the expected outcome follows the effective
  // user.
  if (geteuid() == 0) {
    EXPECT_FALSE(status) << status->message;
    EXPECT_EQ(read(p), "new");
  } else {
    ASSERT_TRUE(status);
    EXPECT_EQ(status->message, "open " + p.string() + ": Permission denied");
    EXPECT_EQ(read(p), "old");
  }
  // The mode is 0400 either way: a replaced file gets 0400 & 0600, which is 0400.
  EXPECT_EQ(mode(p), 0400u);
  expectOnly({".plexaro"});
}

TEST_F(ReplaceFile, FollowsASymbolicLinkToItsTarget) {
  fs::create_directories(dir_ / "real");
  std::ofstream(dir_ / "real" / "session") << "old";
  fs::create_symlink("real/session", dir_ / ".plexaro");
  ASSERT_FALSE(replaceFileAtomically(dir_ / ".plexaro", "new"));
  // The link itself must survive, because the rename goes to the resolved target and not to the
  // link.
  EXPECT_TRUE(fs::is_symlink(dir_ / ".plexaro"));
  EXPECT_EQ(read(dir_ / "real" / "session"), "new");
}

TEST_F(ReplaceFile, FailureNamesStepAndPathAndLeavesNothing) {
  fs::path missing = dir_ / "no-such-dir" / ".plexaro";
  auto status = replaceFileAtomically(missing, "x");
  ASSERT_TRUE(status);
  // The folder is missing, so creating the temporary copy fails and the message uses the "open"
  // step and the target path.
  EXPECT_EQ(status->message, "open " + missing.string() + ": No such file or directory");
  expectOnly({});
}

}  // namespace
}  // namespace base
