/*
 * Writes results as tab-separated lines. Each record's cells go through appendTsvCell into
 * buffer_, joined by tabs and ended by a line feed, and writeLine passes the whole line to write.
 * cells_ and buffer_ are reused for every line.
 */
#include "commands/tsv_presenter.h"

#include "commands/messages.h"
#include "table/cell_text.h"

namespace commands {

void appendTsvCell(std::string& out, std::string_view text) {
  // Most cells are printable ASCII without a backslash: written as they are.
  bool plain = true;
  // Any byte outside printable ASCII takes the escaping path. This includes every non-ASCII byte,
  // whether char is signed or unsigned.
  for (const char c : text) plain = plain && c >= 0x20 && c < 0x7F && c != '\\';
  if (plain) {
    out.append(text);
    return;
  }
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\\': escaped += "\\\\"; break;
      default: escaped += c;
    }
  }
  // What is left of the controls is shown as a table shows it.
  std::string printable;
  // printable is scratch space for printableCellText and lives until the append is done.
  out.append(table::printableCellText(escaped, printable));
}

void TsvPresenter::writeLine(const Cells& cells) {
  buffer_.clear();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) buffer_ += '\t';
    appendTsvCell(buffer_, cells[i]);
  }
  buffer_ += '\n';
  write(buffer_);
}

void TsvPresenter::page(const PageOutcome& page) {
  // A refused target listing (status 400) goes to refusedTargets instead of printing items.
  if (page.kind == PageOutcome::Kind::kTargets && page.status == 400) return refusedTargets(page);
  for (const session::Item& item : page.items) {
    if (page.kind == PageOutcome::Kind::kTargets) {
      setCells(cells_, {item.value});
    } else {
      setCells(cells_, {item.label, item.value});
    }
    writeLine(cells_);
  }
  // The unknown-target error comes after any item lines.
  if (!page.targetFound) writeError(messages::unknownTarget(page.target));
}

void TsvPresenter::sessionState(const SessionState& state) {
  std::string detail;
  if (state.state == SessionState::State::kRefused) detail = std::to_string(state.code);
  if (state.state == SessionState::State::kUnreachable) detail = state.error;
  setCells(cells_,
           {sessionStateName(state.state), state.url.value_or(""), state.userName, detail, sessionSourceName(state)});
  writeLine(cells_);
}

}  // namespace commands
