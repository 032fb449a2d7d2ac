/*
 * Writes each result as one JSON document. Listings stream one element at a time, and the first
 * element opens the array. Pages and session states are built whole and written in one call.
 */
#include "commands/json_presenter.h"

#include "commands/records.h"
#include "json/writer.h"

namespace commands {

void JsonPresenter::beginList(const ListShape&) { started_ = false; }

template <class Record>
void JsonPresenter::element(const Record& record) {
  buffer_.clear();
  // Nothing is written for a list until its first element arrives, so endList writes a whole
  // "[]\n" for an empty list.
  buffer_ += started_ ? ',' : '[';
  started_ = true;
  appendJson(buffer_, record);
  write(buffer_);
}

void JsonPresenter::endList() { write(started_ ? "]\n" : "[]\n"); }

void JsonPresenter::page(const PageOutcome& page) {
  std::string out;
  if (page.kind == PageOutcome::Kind::kTargets) {
    // Only status 400 counts as refused. Any other status prints the item values as a plain string
    // array, with no status.
    if (page.status == 400) return refusedTargets(page);
    out += '[';
    for (std::size_t i = 0; i < page.items.size(); ++i) {
      if (i > 0) out += ',';
      out += json::quote(page.items[i].value);
    }
    write(out + "]\n");
    return;
  }
  out = "{\"status\":" + std::to_string(page.status);
  if (page.kind == PageOutcome::Kind::kDeployment) {
    out += ",\"targetFound\":";
    out += page.targetFound ? "true" : "false";
  }
  out += ",\"items\":[";
  for (std::size_t i = 0; i < page.items.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"label\":" + json::quote(page.items[i].label) + ",\"value\":" + json::quote(page.items[i].value) + "}";
  }
  write(out + "]}\n");
}

void JsonPresenter::sessionState(const SessionState& state) {
  std::string out = "{\"state\":\"" + std::string(sessionStateName(state.state)) + "\"";
  // A missing or invalid session carries neither url nor userName. A session without a url writes
  // url as null.
  if (state.state != SessionState::State::kNone && state.state != SessionState::State::kInvalid) {
    out += ",\"url\":" + (state.url ? json::quote(*state.url) : std::string("null"));
    out += ",\"userName\":" + json::quote(state.userName);
  }
  if (state.state == SessionState::State::kRefused) out += ",\"code\":" + std::to_string(state.code);
  if (state.state == SessionState::State::kUnreachable) out += ",\"error\":" + json::quote(state.error);
  out += ",\"source\":\"" + std::string(sessionSourceName(state)) + "\"";
  write(out + "}\n");
}

}  // namespace commands
