/*
 * Runs a command tree with both output streams captured in memory and provides a second fixed test
 * tree. MemoryStream wraps a POSIX memory stream whose buffer and size are filled in as the stream
 * is flushed or closed. runCaptured builds two of them, hands their FILE pointers to execute, and
 * only then reads their text, which closes each stream. TestTree builds its commands in the member
 * initializers and links them and binds flags in its body, like SampleTree. Its handlers append
 * each call to `calls`.
 */
#include "cli/test_tree.h"

#include <cstdio>
#include <cstdlib>

#include "cli/execute.h"

namespace cli {
namespace {

// Captures one stream in memory.
class MemoryStream {
 public:
  // data_ and size_ are declared before file_, so their initializers run first and cannot
  // overwrite what the stream stores through these addresses.
  MemoryStream() : file_(open_memstream(&data_, &size_)) {}
  ~MemoryStream() {
    // Closing comes before the free because the stream may still own and move the buffer until it
    // is closed.
    close();
    std::free(data_);
  }
  std::FILE* file() const { return file_; }
  // The stream is closed first so the buffer and size hold everything written. After this, file()
  // is null and nothing more can be written.
  std::string text() {
    close();
    return std::string(data_, size_);
  }

 private:
  void close() {
    // file_ is set to null so that text() and the destructor can both call this without closing
    // twice.
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

}  // namespace

Captured runCaptured(Command& root, const Args& args) {
  MemoryStream out;
  MemoryStream err;
  Captured captured;
  // The text is read only after execute returns, so all output of the run is in the buffers.
  captured.status = execute(root, args, out.file(), err.file());
  captured.out = out.text();
  captured.err = err.text();
  return captured;
}

TestTree::TestTree()
    : root("px", "Command line interface for the Plexaro tool.",
           "Plexaro CLI - Command line interface for the Plexaro tool."),
      deploy("deploy PROJECT_NAME [PACKAGE_NAME] TARGET_NAME [@@DICTIONARY_KEY@@=DICTIONARY_VALUE ...]",
             "Deploys a Plexaro project to a specified target.",
             "Deploys a specified version of a Plexaro project\n(deploymen package) to a specified project "
             "target\n(i.e. SERVER.INSTALLATION.CONFIGURATION).\n\nIf no package name is specified the latest "
             "version\nis used by default.",
             [this](Command& command, const Args& args) {
               calls.emplace_back(command.commandPath(), args);
               // As with bake: recorded first, then usage and status 1 when fewer than two
               // positional words are given.
               if (args.size() >= 2) return 0;
               command.printUsage();
               return 1;
             }),
      listInstallations("listInstallations SERVER_NAME", "Lists the available installations for a server in Plexaro.",
                        "Lists the available installations for a server in Plexaro.", recorder()),
      listJobPlans("listJobPlans", "Lists the available job plans in Plexaro.", "", recorder()),
      listProjects("listProjects", "Lists the available projects in Plexaro.", "", recorder()),
      listServers("listServers", "Lists the available servers in Plexaro.", "", recorder()),
      listTargets("listTargets PROJECT_NAME", "Lists the available targets for a project in Plexaro.", "",
                  recorder()),
      login("login", "Creates a session with a Plexaro server.",
            "This command creates a session with a Plexaro server.\n\nIt performs a login to a Plexaro server and "
            "keeps this\nsession active for future commands to the Plexaro server.\n\nThis session can be finished "
            "by calling the 'logout' command or by\ncalling this command again.",
            recorder()),
      logout("logout", "Finishes the session with the Plexaro server.", "", recorder()),
      startJobPlan("startJobPlan JOBPLAN_ID", "Starts a Plexaro job plan.", "", recorder()),
      status("status", "Checks if a login session is established.", "", recorder()) {
  root.addCommand(deploy);
  root.addCommand(listInstallations);
  root.addCommand(listJobPlans);
  root.addCommand(listProjects);
  root.addCommand(listServers);
  root.addCommand(listTargets);
  root.addCommand(login);
  // The login flags are bound to url, username and password, with url defaulting to kDefaultUrl.
  login.flags().addString(&url, "url", "", kDefaultUrl, "URL used to connect to the Plexaro server.");
  login.flags().addString(&username, "username", "", "pxadmin", "Username used to connect to the Plexaro server.");
  login.flags().addString(&password, "password", "", "", "Password used to connect to the Plexaro server.");
  root.addCommand(logout);
  // debug/d is persistent on the root and reaches every child.
  root.persistentFlags().addBool(&debug, "debug", "d", false, "Shows debugging information.");
  root.addCommand(startJobPlan);
  root.addCommand(status);
}

// Each handler it returns records the path and positional words and gives 0.
Handler TestTree::recorder() {
  return [this](Command& command, const Args& args) {
    calls.emplace_back(command.commandPath(), args);
    return 0;
  };
}

}  // namespace cli
