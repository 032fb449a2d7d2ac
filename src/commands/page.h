// The shared road of the commands answered with a result page.
#pragma once

#include <optional>
#include <string_view>

#include "commands/context.h"
#include "commands/outcome.h"
#include "session/operations.h"

namespace commands {

// Sends the operation with the run's session, decodes the result page and
// reaches its item list. On any failure it presents it and gives nothing
// (the command ends with status 1).
std::optional<PageOutcome> requestPage(Context& context, const session::Operation& operation, std::string_view path,
                                       PageOutcome::Kind kind);

// Hands the page to the presenter and gives the command's exit status. A 400
// answer is shown like any other, but the server refused the request, and a
// deployment to a target the server does not know deployed nothing: a script
// must see either as a failure (1).
int presentPage(Context& context, const PageOutcome& page);

}  // namespace commands
