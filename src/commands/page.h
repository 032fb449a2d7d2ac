// The shared road of the commands answered with a result page.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/context.h"
#include "session/result_page.h"

namespace commands {

struct PageAnswer {
  int status = 0;
  std::vector<session::Item> items;
};

// Loads the login file, sends the request, accepts 200 and 400, decodes the
// result page and reaches its item list. On any failure it prints the
// standard reaction and gives nothing (the command ends with status 1).
std::optional<PageAnswer> requestPage(Context& context, std::string_view method, std::string_view relUrl);

// Every occurrence of `piece` removed from `text`, in one pass from left to
// right; what comes together after a removal is not searched again.
std::string removeAll(std::string_view text, std::string_view piece);

}  // namespace commands
