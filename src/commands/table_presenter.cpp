/*
 * Renders command results as bordered tables on the output stream, with only usage failures going
 * to the error stream. beginList creates a List: each row's cells are pushed to its queue, whose
 * consumer appends them to the table. endList or abandonList must follow, since both use list_ and
 * then drop it. Each page is laid out in a fresh table.
 */
#include "commands/table_presenter.h"

#include "commands/messages.h"

namespace commands {
namespace {

// Every occurrence of `piece` removed from `text`, in one pass from left to
// right; what comes together after a removal is not searched again.
std::string removeAll(std::string_view text, std::string_view piece) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  // After each match the search resumes just past it, so for "aXbXc" with "X" the output gathers
  // "a", then "b", then the tail "c".
  for (std::size_t at; (at = text.find(piece, from)) != std::string_view::npos; from = at + piece.size()) {
    out.append(text.substr(from, at - from));
  }
  out.append(text.substr(from));
  return out;
}

constexpr std::string_view kJobPlanPackage = "com.halvorin.plexaro.domain.jobplan.";

}  // namespace

TablePresenter::List::List(text::WidthMode widthMode, const ListShape& listShape)
    : table(widthMode),
      shape(listShape),
      rows([this](Cells& cells) { table.append(cells); }, 1024, 4,
           [this](Cells& used) { spare.push_back(std::move(used)); }) {
  table.setRenderingAhead(true);  // the rows' thread renders while the reading goes on
}

TablePresenter::TablePresenter(std::FILE* out, std::FILE* err, text::WidthMode widthMode)
    : out_(out), err_(err), widthMode_(widthMode) {}

TablePresenter::~TablePresenter() = default;

void TablePresenter::print(std::string_view text) const { std::fwrite(text.data(), 1, text.size(), out_); }

void TablePresenter::printTable(const table::Table& table) const {
  table.render([this](std::string_view piece) { print(piece); });
}

void TablePresenter::begin(int emptyLines) {
  for (int i = 0; i < emptyLines; ++i) print("\n");
}

void TablePresenter::traceNote(std::string_view text) { print(text); }

void TablePresenter::beginList(const ListShape& shape) { list_ = std::make_unique<List>(widthMode_, shape); }

void TablePresenter::endList() {
  // The queue is finished first, so every pushed row is in the table before empty is read and the
  // table is rendered.
  list_->rows.finish();
  // When no row was listed, no header was set, and the shape's notice becomes the table's only
  // row.
  if (list_->empty) list_->table.append({list_->shape.emptyNotice});
  printTable(list_->table);
  print("\n");
  list_.reset();
}

void TablePresenter::abandonList() {
  list_->rows.finish();
  list_.reset();
}

void TablePresenter::page(const PageOutcome& page) {
  table::Table table(widthMode_);
  switch (page.kind) {
    case PageOutcome::Kind::kTargets:
      if (!page.items.empty()) {
        table.setHeader({"Targets"});
        for (const session::Item& item : page.items) table.append({item.value});
      }
      break;
    case PageOutcome::Kind::kDeployment:
      // An unknown target prints only the message, with no table.
      if (!page.targetFound) {
        print(messages::unknownTarget(page.target));
        print("\n");
        return;
      }
      if (!page.items.empty()) table.setAutoMergeCells(true);
      for (const session::Item& item : page.items) {
        // For example, the label "Deployment Job Name" becomes "Name:".
        table.append({removeAll(item.label + ":", "Deployment Job "), item.value});
      }
      break;
    case PageOutcome::Kind::kJobPlanRun:
      if (!page.items.empty()) table.setAutoMergeCells(true);
      for (const session::Item& item : page.items) table.append({item.label, removeAll(item.value, kJobPlanPackage)});
      break;
  }
  printTable(table);
  print("\n");
}

void TablePresenter::sessionState(const SessionState& state) { print(messages::sessionStateText(state)); }

void TablePresenter::notice(const Notice& notice) { print(messages::noticeText(notice)); }

void TablePresenter::failure(const Failure& failure) {
  const std::string text = messages::failureText(failure);
  // Usage failures are written to the error stream and flushed at once; every other failure is
  // printed on the output.
  if (failure.kind == FailureKind::kUsage) {
    std::fwrite(text.data(), 1, text.size(), err_);
    std::fflush(err_);
    return;
  }
  print(text);
}

}  // namespace commands
