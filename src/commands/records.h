// The listed records in the forms the presenters show: a row's cells (the
// table's columns, in its order) and a JSON object with every member.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "commands/outcome.h"
#include "session/inventory.h"

namespace commands {

// A row's cells. The same cells are filled again for later rows: each
// cellsOf sets every cell.
using Cells = std::vector<std::string>;

// Makes `cells` hold exactly `texts`, in the room they already have.
void setCells(Cells& cells, std::initializer_list<std::string_view> texts);

// The cells of one record; several values of one member (a server's host
// names) are joined with `joiner`.
void cellsOf(const session::Server& server, Cells& cells, std::string_view joiner);
void cellsOf(const session::Project& project, Cells& cells, std::string_view joiner);
void cellsOf(const session::JobPlan& plan, Cells& cells, std::string_view joiner);
void cellsOf(const session::Environment& environment, Cells& cells, std::string_view joiner);

// The record as one compact JSON object appended to `out`: every member
// under the name the server's document gives it, typed. A member the
// server left out, a nested record or a text, number or boolean, is null;
// one it sent empty is "" (a boolean false); a list it sent no entry of is [].
void appendJson(std::string& out, const session::Server& server);
void appendJson(std::string& out, const session::Project& project);
void appendJson(std::string& out, const session::JobPlan& plan);
void appendJson(std::string& out, const session::Environment& environment);

// The session's state as the machine-readable forms name it: "none",
// "invalid", "unreachable", "refused" or "accepted".
std::string_view sessionStateName(SessionState::State state);
// Where that session comes from: "environment" (PX_URL and PX_TOKEN) or
// "loginFile".
std::string_view sessionSourceName(const SessionState& state);

}  // namespace commands
