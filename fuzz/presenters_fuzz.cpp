// The three presenters on the same decoded records. The first byte picks the
// document (modulo 5: servers, projects, job plans, installations, a result
// page); the rest is the body. Whatever decodes is handed to the table, json
// and tsv presenters: the json output must be one array (or page object)
// that reads back with one element per record, and the tsv output one line
// per record with one tab fewer than it has cells and no other control
// character than the tab.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "commands/json_presenter.h"
#include "commands/table_presenter.h"
#include "commands/tsv_presenter.h"
#include "fuzz_input.h"
#include "json/reader.h"
#include "session/result_page.h"

namespace {

// A stream that collects what is written to it.
class Captured {
 public:
  Captured() : stream_(open_memstream(&data_, &size_)) {}
  ~Captured() {
    if (stream_) std::fclose(stream_);
    std::free(data_);
  }
  Captured(const Captured&) = delete;
  Captured& operator=(const Captured&) = delete;
  std::FILE* stream() const { return stream_; }
  std::string text() {
    std::fflush(stream_);
    return std::string(data_, size_);
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* stream_;
};

struct Outputs {
  Captured table, json, tsv;
  commands::TablePresenter tablePresenter{table.stream(), fuzz::devNull(), text::WidthMode::kNormal};
  commands::JsonPresenter jsonPresenter{json.stream(), fuzz::devNull()};
  commands::TsvPresenter tsvPresenter{tsv.stream(), fuzz::devNull()};
  commands::Presenter* all[3] = {&tablePresenter, &jsonPresenter, &tsvPresenter};
};

void checkTsvLine(std::string_view line, std::size_t cells) {
  std::size_t tabs = 0;
  for (const char c : line) {
    fuzz::check(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
    tabs += c == '\t';
  }
  fuzz::check(tabs + 1 == cells);
}

void checkTsv(const std::string& text, std::size_t lines, std::size_t cells) {
  std::size_t seen = 0;
  for (const std::string& line : fuzz::parts(text, '\n')) {
    checkTsvLine(line, cells);
    ++seen;
  }
  fuzz::check(seen == lines && (text.empty() || text.back() == '\n'));
}

template <class Record>
void listing(std::string_view body, std::unique_ptr<session::ListFeed> (*feedFor)(session::Each<Record>),
             std::size_t cells) {
  Outputs out;
  for (commands::Presenter* presenter : out.all) presenter->beginList({{"A"}, "none"});
  std::size_t records = 0;
  const auto feed = feedFor([&](Record&& record) {
    ++records;
    for (commands::Presenter* presenter : out.all) presenter->listed(record);
  });
  feed->feed(body);
  if (feed->finish()) {
    for (commands::Presenter* presenter : out.all) presenter->abandonList();
    return;
  }
  for (commands::Presenter* presenter : out.all) presenter->endList();
  const std::string json = out.json.text();
  fuzz::check(!json.empty() && json.back() == '\n' && json.find('\n') == json.size() - 1);
  const auto value = json::parse(json);
  fuzz::check(value && value.value().type == json::Value::Type::Array && value.value().items.size() == records);
  checkTsv(out.tsv.text(), records, cells);
}

void page(std::string_view body, std::uint8_t kind) {
  session::Html html;
  if (session::decodeResultPage(body, html)) return;
  auto items = session::itemList(html);
  if (!items) return;
  commands::PageOutcome outcome;
  outcome.kind = static_cast<commands::PageOutcome::Kind>(kind % 3);
  outcome.status = kind & 8 ? 400 : 200;
  outcome.items = std::move(items).value();
  outcome.targetFound = !(kind & 16);
  outcome.target = "s.i.c";
  Outputs out;
  for (commands::Presenter* presenter : out.all) presenter->page(outcome);
  const bool refusedTargets = outcome.kind == commands::PageOutcome::Kind::kTargets && outcome.status == 400;
  if (refusedTargets) {
    fuzz::check(out.json.text().empty() && out.tsv.text().empty());
    return;
  }
  fuzz::check(static_cast<bool>(json::parse(out.json.text())));
  checkTsv(out.tsv.text(), outcome.items.size(), outcome.kind == commands::PageOutcome::Kind::kTargets ? 1 : 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view body = fuzz::asText(data + 1, size - 1);
  switch (data[0] % 5) {
    case 0: listing(body, session::serverFeed, 4); break;
    case 1: listing(body, session::projectFeed, 2); break;
    case 2: listing(body, session::jobPlanFeed, 3); break;
    case 3: listing(body, session::environmentFeed, 5); break;
    default: page(body, static_cast<std::uint8_t>(data[0] / 5)); break;
  }
  return 0;
}
