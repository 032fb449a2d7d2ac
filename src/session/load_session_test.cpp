/*
 * Checks that loadSession reads the login file under the HOME of the environment it is given. Each
 * case writes a different file, or none, into a fresh temporary folder. It then compares the
 * reported problem, the token and, on success, the server text and user name.
 */
#include "session/load_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <map>

namespace session {
namespace {

// The session comes from the environment handed in, never from the
// process's own: HOME here names a folder the process's HOME does not.
TEST(LoadSession, ReadsTheLoginFileOfTheInjectedHome) {
  // mkdtemp replaces the six X's in place, so the template must be a writable array and not a
  // string literal.
  char folder[] = "/tmp/px-load-session-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string home = folder;
  // Every other name reads as empty, so PX_LOGIN_FILE is unset and the path falls back to HOME.
  const http::Environment env = [&home](std::string_view name) { return name == "HOME" ? home : std::string(); };
  // A JSON object of URL fields, pasted over the first "URL" in a case's text.
  const std::string url =
      "{\"Scheme\":\"http\",\"Opaque\":\"\",\"User\":null,\"Host\":\"h:1\",\"Path\":\"/P\",\"RawPath\":\"\","
      "\"ForceQuery\":false,\"RawQuery\":\"\",\"Fragment\":\"\",\"RawFragment\":\"\"}";
  const struct {
    const char* file;  // nullptr: no login file
    std::optional<SessionProblem> problem;
    const char* token;
  } cases[] = {
      {nullptr, SessionProblem::kMissing, ""},
      {"{not json", SessionProblem::kInvalid, ""},
      {"{\"token\":\"t\"}", SessionProblem::kNoUrl, "t"},
      {"{\"url\":URL,\"token\":\"\"}", SessionProblem::kNoToken, ""},
      {"{\"url\":URL,\"token\":\"t\",\"param1\":\"ann\"}", std::nullopt, "t"},
  };
  for (const auto& c : cases) {
    const std::string path = home + "/.plexaro";
    // Clears the previous case's file so that the nullptr case finds nothing; on the first pass
    // there is nothing to remove.
    unlink(path.c_str());
    if (c.file) {
      std::string text = c.file;
      if (const std::size_t at = text.find("URL"); at != std::string::npos) text.replace(at, 3, url);
      // The temporary stream is closed at the end of this statement, so the text is on disk before
      // loadSession reads it.
      std::ofstream(path) << text;
    }
    const LoadedSession loaded = loadSession(env);
    EXPECT_EQ(loaded.problem, c.problem) << (c.file ? c.file : "(none)");
    // The kNoUrl case expects the token "t" even though loading reports a problem.
    EXPECT_EQ(loaded.session.token, c.token) << (c.file ? c.file : "(none)");
    if (!c.problem) {
      EXPECT_EQ(serverText(loaded.session), "http://h:1/P");
      EXPECT_EQ(loaded.session.userName, "ann");
    }
  }
  // rmdir only removes an empty folder, so the last case's file goes first.
  unlink((home + "/.plexaro").c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace session
