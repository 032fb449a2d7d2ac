// Test support: a command tree shaped like a small real program (a root with
// ten commands, string flags on one, a persistent boolean on the root) and a
// runner that captures both streams.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

struct Captured {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs execute() on `root` with `args`, the streams captured in memory.
Captured runCaptured(Command& root, const Args& args);

class TestTree {
 public:
  TestTree();
  TestTree(const TestTree&) = delete;
  TestTree& operator=(const TestTree&) = delete;

  Captured run(const Args& args) { return runCaptured(root, args); }

  bool debug = false;
  std::string url;
  std::string username;
  std::string password;
  // Each handler call: the command's path and its positional words.
  std::vector<std::pair<std::string, Args>> calls;

  Command root;
  Command deploy;
  Command listInstallations;
  Command listJobPlans;
  Command listProjects;
  Command listServers;
  Command listTargets;
  Command login;
  Command logout;
  Command startJobPlan;
  Command status;

 private:
  // A handler that records its call and gives 0.
  Handler recorder();
};

inline constexpr char kDefaultUrl[] = "http://localhost:9090/Halvorin";

}  // namespace cli
