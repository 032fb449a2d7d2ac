// The shared road of the commands answered with a result page.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "cmd/result_page.h"

namespace cmd {

struct PageAnswer {
  int status = 0;
  std::vector<Item> items;
};

// Loads the login file, sends the request, accepts 200 and 400, decodes the
// result page and reaches its item list. On any failure it prints the
// standard reaction and gives nothing (the command ends with status 1).
std::optional<PageAnswer> requestPage(std::string_view method, std::string_view relUrl);

// Every occurrence of `piece` removed from `text`, in one pass from left to
// right; what comes together after a removal is not searched again.
std::string removeAll(std::string_view text, std::string_view piece);

}  // namespace cmd
