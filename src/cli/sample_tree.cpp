/*
 * Builds a fixed command tree for tests whose handlers record each call in `calls`. The member
 * initializers create the eleven commands, and the constructor body links ten of them under the
 * root and binds flags to the public fields. The handlers capture `this`, so copying is deleted.
 */
#include "cli/sample_tree.h"

namespace cli {

SampleTree::SampleTree()
    : root("kt", "Command line interface for the kitchen timer.",
           "Kitchen timer CLI - Command line interface for the kitchen timer."),
      bake("bake RECIPE_NAME [TRAY_NAME] OVEN_NAME [@@SETTING_KEY@@=SETTING_VALUE ...]",
           "Bakes a recipe in a specified oven.",
           "Bakes a specified recipe\nin a specified oven\n(i.e. KITCHEN.OVEN.SHELF).\n\nIf no tray is specified "
           "the\nlargest one is used.",
           [this](Command& command, const Args& args, const Streams&) {
             // The call is recorded before the count is checked, so a failing call still shows up
             // in `calls`.
             calls.emplace_back(command.commandPath(), args);
             // With fewer than two positional words the usage is printed and the status is 1; for
             // example "bake cake" is recorded, prints usage and gives 1.
             if (args.size() >= 2) return 0;
             command.printUsage();
             return 1;
           }),
      listIngredients("listIngredients SHELF_NAME", "Lists the ingredients on a shelf of the kitchen.",
                      "Lists the ingredients on a shelf of the kitchen.", recorder()),
      listMenus("listMenus", "Lists the menus of the kitchen.", "", recorder()),
      listOvens("listOvens", "Lists the ovens of the kitchen.", "", recorder()),
      listRecipes("listRecipes", "Lists the recipes of the kitchen.", "", recorder()),
      listTimers("listTimers RECIPE_NAME", "Lists the timers of a recipe in the kitchen.", "", recorder()),
      signin("signin", "Signs a cook in to the kitchen.",
             "This command signs a cook in to the kitchen.\n\nIt keeps the cook signed in\nfor the commands that "
             "follow.\n\nThe cook stays signed in until 'signout' runs or\nthis command runs again.",
             recorder()),
      signout("signout", "Signs the cook out of the kitchen.", "", recorder()),
      startTimer("startTimer TIMER_ID", "Starts a kitchen timer.", "", recorder()),
      state("state", "Checks whether a cook is signed in.", "", recorder()) {
  root.addCommand(bake);
  root.addCommand(listIngredients);
  root.addCommand(listMenus);
  root.addCommand(listOvens);
  root.addCommand(listRecipes);
  root.addCommand(listTimers);
  root.addCommand(signin);
  // The three string flags write into the fields declared above the commands. Those fields are
  // already constructed when the body runs.
  signin.flags().addString(&site, "site", "", kDefaultSite, "Site of the kitchen.");
  signin.flags().addString(&username, "username", "", "chef", "Name of the cook.");
  signin.flags().addString(&password, "password", "", "", "Password of the cook.");
  root.addCommand(signout);
  // A persistent flag on the root, so every child inherits debug/d.
  root.persistentFlags().addBool(&debug, "debug", "d", false, "Shows debugging information.");
  root.addCommand(startTimer);
  root.addCommand(state);
}

// Each call of recorder makes a new handler with the same behaviour: it records the path and
// positional words and always returns 0.
Handler SampleTree::recorder() {
  return [this](Command& command, const Args& args, const Streams&) {
    calls.emplace_back(command.commandPath(), args);
    return 0;
  };
}

}  // namespace cli
