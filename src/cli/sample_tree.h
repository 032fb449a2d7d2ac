// Test support: a command tree of an invented program, shaped like a small
// real one (a root with ten commands, string flags on one, a persistent
// boolean on the root), whose handlers record their calls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cli/captured_run.h"
#include "cli/command.h"

namespace cli {

class SampleTree {
 public:
  SampleTree();
  SampleTree(const SampleTree&) = delete;
  SampleTree& operator=(const SampleTree&) = delete;

  Captured run(const Args& args) { return runCaptured(root, args); }

  bool debug = false;
  std::string site;
  std::string username;
  std::string password;
  // Each handler call: the command's path and its positional words.
  std::vector<std::pair<std::string, Args>> calls;

  Command root;
  Command bake;
  Command listIngredients;
  Command listMenus;
  Command listOvens;
  Command listRecipes;
  Command listTimers;
  Command signin;
  Command signout;
  Command startTimer;
  Command state;

 private:
  // A handler that records its call and gives 0.
  Handler recorder();
};

inline constexpr char kDefaultSite[] = "http://localhost:8080/kitchen";

}  // namespace cli
