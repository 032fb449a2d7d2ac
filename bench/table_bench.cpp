// Table speed: appending and rendering many short rows (ASCII, then CJK and combining text),
// and one paragraph of 150,000 words. Per-row time should stay flat as the row count grows.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "table/table.h"

namespace {

void reportRows(benchmark::State& state, std::int64_t rows) {
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["time/row"] = benchmark::Counter(
      static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The table copies the rows' texts, as when the commands append them.
std::size_t renderOnce(const std::vector<std::vector<std::string>>& rows) {
  table::Table table(text::WidthMode::kNormal);
  table.setHeader({"Name", "Type", "Environment", "Version"});
  for (const auto& row : rows) table.append(row);
  std::string out;
  table.render(out);
  benchmark::DoNotOptimize(out.data());
  return out.size();
}

// One pass before the timed ones takes the memory a table of this size needs, so that the
// timed passes measure the table rather than fresh pages (bench/run.py also has the C library
// keep what is freed).
void renderRows(benchmark::State& state, const std::vector<std::vector<std::string>>& rows) {
  std::size_t bytes = renderOnce(rows);
  for (auto _ : state) bytes = renderOnce(rows);
  state.counters["output_bytes"] = static_cast<double>(bytes);
  reportRows(state, static_cast<std::int64_t>(rows.size()));
}

void BM_AsciiRows(benchmark::State& state) {
  std::vector<std::vector<std::string>> rows;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    rows.push_back({"web" + std::to_string(i), "tomcat", i % 2 ? "prod" : "test", "1." + std::to_string(i % 97)});
  }
  renderRows(state, rows);
}
BENCHMARK(BM_AsciiRows)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_CjkAndCombiningRows(benchmark::State& state) {
  std::vector<std::vector<std::string>> rows;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    rows.push_back({"\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8-" + std::to_string(i),  // 服务器-i
                    "e\xCC\x81t\xC3\xA9 d\xCC\xA3u",                              // combining marks
                    "\xE6\x9C\xAC\xE7\x95\xAA\xE7\x92\xB0\xE5\xA2\x83",           // 本番環境
                    "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 " + std::to_string(i % 7)});
  }
  renderRows(state, rows);
}
BENCHMARK(BM_CjkAndCombiningRows)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// One cell of 150,000 words of 1 to 12 letters (about 1 MB), wrapped at 30 cells.
void BM_LargeCell(benchmark::State& state) {
  std::mt19937 random(1);
  std::uniform_int_distribution<int> length(1, 12);
  std::string cell;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    if (i > 0) cell += ' ';
    cell.append(static_cast<std::size_t>(length(random)), static_cast<char>('a' + i % 26));
  }
  for (auto _ : state) {
    table::Table table(text::WidthMode::kNormal);
    table.append({cell});
    std::string out;
    table.render(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["cell_bytes"] = static_cast<double>(cell.size());
  state.counters["words/s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LargeCell)->Arg(15'000)->Arg(150'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
