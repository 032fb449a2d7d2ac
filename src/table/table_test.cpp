/*
 * Checks the table's rendered text byte for byte: exact expected output for each case, control
 * characters shown rather than obeyed, rendering appended to existing text, rendering in pieces,
 * and rendering ahead against rendering at the end. Each case is built through the same calls in
 * the same order: header, merging, rows, then render. firstDifference reduces a mismatch between
 * two long texts to the two differing lines, so a failure stays readable.
 */
#include "table/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace table {
namespace {

using Texts = std::vector<std::string>;

// One exact-output case; render() below turns it into text.
struct Case {
  const char* name;
  // nullopt means setHeader is never called, unlike an empty Texts, which is passed and must give
  // no header.
  std::optional<Texts> header;
  bool merge;
  std::vector<Texts> rows;
  std::string expected;
  // Normal widths unless a case asks for East Asian ones.
  text::WidthMode mode = text::WidthMode::kNormal;
};

// Declared ahead because the tests that use it come before its definition.
std::string firstDifference(std::string_view got, std::string_view expected);

// Header and merging are set before any row, as Table requires.
std::string render(const Case& c) {
  Table table(c.mode);
  if (c.header) table.setHeader(*c.header);
  table.setAutoMergeCells(c.merge);
  for (const Texts& row : c.rows) table.append(row);
  std::string out;
  // Into an empty string, so the result is the table's text alone.
  table.render(out);
  return out;
}

TEST(Table, RendersExactly) {
  const Case cases[] = {
      {"header and rows",
       Texts{"ID", "Name", "Owner"},
       false,
       {{"7", "Nightly build", "admin"}, {"12", "Release", "ops"}},
       "+----+---------------+-------+\n"
       "| ID |     NAME      | OWNER |\n"
       "+----+---------------+-------+\n"
       "| 7  | Nightly build | admin |\n"
       "| 12 | Release       | ops   |\n"
       "+----+---------------+-------+\n"},
      {"merged rows",
       std::nullopt,
       true,
       {{"Status:", "DONE"}, {"Status:", "DONE"}, {"Log:", "DONE"}},
       "+---------+------+\n"
       "| Status: | DONE |\n"
       "|         |      |\n"
       "| Log:    |      |\n"
       "+---------+------+\n"},
      {"empty table", std::nullopt, false, {}, "+\n+\n"},
      {"empty header is no header", Texts{}, false, {}, "+\n+\n"},
      {"header only",
       Texts{"Name", "Owner"},
       false,
       {},
       "+------+-------+\n"
       "| NAME | OWNER |\n"
       "+------+-------+\n"
       "+------+-------+\n"},
      {"wrapped notice",
       std::nullopt,
       false,
       {{"No installations available to show for server 'web01'"}},
       "+--------------------------------+\n"
       "| No installations available to  |\n"
       "| show for server 'web01'        |\n"
       "+--------------------------------+\n"},
      {"line of exactly 30 cells",
       std::nullopt,
       false,
       {{"No job plans available to show"}},
       "+--------------------------------+\n"
       "| No job plans available to show |\n"
       "+--------------------------------+\n"},
      {"word wider than the limit",
       std::nullopt,
       false,
       {{std::string(35, 'x')}},
       "+-------------------------------------+\n"
       "| " +
           std::string(35, 'x') +
           " |\n"
           "+-------------------------------------+\n"},
      {"short rows and empty cells",
       Texts{"Id", "Name", "Note"},
       false,
       {{"1", "alpha", ""}, {"2"}, {"3", "", "x"}},
       "+----+-------+------+\n"
       "| ID | NAME  | NOTE |\n"
       "+----+-------+------+\n"
       "| 1  | alpha |      |\n"
       "| 2  |\n"
       "| 3  |       | x    |\n"
       "+----+-------+------+\n"},
      {"column of empty cells",
       std::nullopt,
       false,
       {{"a", "", "b"}},
       "+---+--+---+\n"
       "| a |  | b |\n"
       "+---+--+---+\n"},
      {"row wider than the header",
       Texts{"Key"},
       false,
       {{"a", "b"}},
       "+-----+---+\n"
       "| KEY |   |\n"
       "+-----+---+\n"
       "| a   | b |\n"
       "+-----+---+\n"},
      {"wrapped header",
       Texts{"Id", "Description of the deployment target"},
       false,
       {{"7", "web"}},
       "+----+--------------------------------+\n"
       "| ID | DESCRIPTION OF THE DEPLOYMENT  |\n"
       "|    |             TARGET             |\n"
       "+----+--------------------------------+\n"
       "| 7  | web                            |\n"
       "+----+--------------------------------+\n"},
      {"reflow and trailing line break",
       std::nullopt,
       false,
       {{"alpha\nbeta\ngamma-delta", "abc\n", "value"}},
       "+-------------+-----+-------+\n"
       "| alpha beta  | abc | value |\n"
       "| gamma-delta |     |       |\n"
       "+-------------+-----+-------+\n"},
      // Filler lines are two spaces, also in a column narrower than that.
      {"filler in a narrow column",
       std::nullopt,
       false,
       {{"x", "a\nb"}},
       "+---+---+\n"
       "| x | a |\n"
       "|    | b |\n"
       "+---+---+\n"},
      {"merging each column by itself",
       std::nullopt,
       true,
       {{"web01", "DONE"}, {"web02", "DONE"}, {"web03", "DONE"}},
       "+-------+------+\n"
       "| web01 | DONE |\n"
       "| web02 |      |\n"
       "| web03 |      |\n"
       "+-------+------+\n"},
      // Compared on the joined display lines and the previous row's real content.
      {"merging runs",
       std::nullopt,
       true,
       {{"Status:", "a b"}, {"Status:", "a\nb"}, {"Log:", "x"}, {"Log:", ""}, {"Log:", ""}},
       "+---------+-----+\n"
       "| Status: | a b |\n"
       "|         |     |\n"
       "|         |     |\n"
       "| Log:    | x   |\n"
       "|         |     |\n"
       "|         |     |\n"
       "+---------+-----+\n"},
      {"empty cells are never merged",
       std::nullopt,
       true,
       {{"", "1\n2"}, {"", "1\n2"}},
       "+--+---+\n"
       "|  | 1 |\n"
       "|    | 2 |\n"
       "|  |   |\n"
       "|    |   |\n"
       "+--+---+\n"},
      {"shorter previous row",
       std::nullopt,
       true,
       {{"a"}, {"a", "b"}, {"a", "b"}},
       "+---+---+\n"
       "| a |\n"
       "|   | b |\n"
       "|   |   |\n"
       "+---+---+\n"},
      {"wide and combining characters",
       Texts{"Name", "Size"},
       false,
       {{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "1"}, {"e\xCC\x81t\xC3\xA9", "22"}},
       "+--------+------+\n"
       "|  NAME  | SIZE |\n"
       "+--------+------+\n"
       "| \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E | 1    |\n"
       "| e\xCC\x81t\xC3\xA9    | 22   |\n"
       "+--------+------+\n"},
      {"colour sequences",
       std::nullopt,
       false,
       {{"\x1b[31mred\x1b[0m", "x"}, {"blue", "y"}},
       "+------+---+\n"
       "| \x1b[31mred\x1b[0m  | x |\n"
       "| blue | y |\n"
       "+------+---+\n"},
      {"ambiguous width in East Asian mode",
       std::nullopt,
       false,
       {{"20\xC2\xB0"
         "C",
         "ok"}},
       "+-------+----+\n"
       "| 20\xC2\xB0"
       "C | ok |\n"
       "+-------+----+\n",
       text::WidthMode::kEastAsian},
  };
  // The name goes to the failure message, so a mismatch tells which case failed.
  for (const Case& c : cases) {
    EXPECT_EQ(render(c), c.expected) << c.name;
  }
}

// Server texts reach the terminal through the cells: controls in them are shown, never obeyed,
// so each line of the table keeps its width. "\xEF\xBF\xBD" is U+FFFD.
TEST(Table, ControlCharactersInCells) {
  const Case cases[] = {
      {"line break after a carriage return, tab",
       std::nullopt,
       false,
       {{"a\r\nb", "x\ty"}},
       "+---+-----+\n"
       "| a | x y |\n"
       "| b |     |\n"
       "+---+-----+\n"},
      {"carriage return alone",
       std::nullopt,
       false,
       {{"ab\rcd", "z"}},
       "+-------+---+\n"
       "| ab\xEF\xBF\xBD"
       "cd | z |\n"
       "+-------+---+\n"},
      {"C0 controls, DEL, C1 controls",
       std::nullopt,
       false,
       {{std::string("n\0u\x7f\x01\x1f\xC2\x85\xC2\x9F!", 11)}},
       "+-----------+\n"
       "| n\xEF\xBF\xBDu\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD! |\n"
       "+-----------+\n"},
      {"bytes that are not UTF-8",
       std::nullopt,
       false,
       {{"ab\xFF\xC3", "\xC0\xAF"}},
       "+------+----+\n"
       "| ab\xEF\xBF\xBD\xEF\xBF\xBD | \xEF\xBF\xBD\xEF\xBF\xBD |\n"
       "+------+----+\n"},
      {"bidirectional embedding, override and isolate controls",
       std::nullopt,
       false,
       {{"\xE2\x80\xAA"
         "a\xE2\x80\xAE"
         "b\xE2\x81\xA6"
         "c\xE2\x81\xA9",
         "d"}},
       "+---------+---+\n"
       "| \xEF\xBF\xBD"
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c\xEF\xBF\xBD | d |\n"
       "+---------+---+\n"},
      {"escapes other than colours",
       std::nullopt,
       false,
       {{"\x1b[31mred\x1b[0m \x1b[2K\x1b]0;t\x07", "\x1b"}},
       "+----------------+---+\n"
       "| \x1b[31mred\x1b[0m \xEF\xBF\xBD[2K\xEF\xBF\xBD]0;t\xEF\xBF\xBD | \xEF\xBF\xBD |\n"
       "+----------------+---+\n"},
      {"header",
       Texts{"A\tb"},
       false,
       {{"c"}},
       "+-----+\n"
       "| A B |\n"
       "+-----+\n"
       "| c   |\n"
       "+-----+\n"},
      {"replacement two cells wide in East Asian mode",
       std::nullopt,
       false,
       {{"a\x01"
         "b"},
        {"cdef"}},
       "+------+\n"
       "| a\xEF\xBF\xBD"
       "b |\n"
       "| cdef |\n"
       "+------+\n",
       text::WidthMode::kEastAsian},
  };
  // Same loop as RendersExactly, over the control character cases.
  for (const Case& c : cases) {
    EXPECT_EQ(render(c), c.expected) << c.name;
  }

  // The same when rows are rendered as they are appended.
  Table ahead(text::WidthMode::kNormal);
  ahead.setRenderingAhead(true);
  // 5000 rows pass kAheadFrom (4096), so later appends render rows ahead and the check covers that
  // path as well.
  for (int i = 0; i < 5000; ++i) ahead.append({"a\r\nb", "c\td\xC2\x85"});
  std::string expected = "+---+------+\n";
  // Every row has two lines: the text after the line break, and a filler line below the shorter
  // cell.
  for (int i = 0; i < 5000; ++i) expected += "| a | c d\xEF\xBF\xBD |\n| b |      |\n";
  expected += "+---+------+\n";
  std::string out;
  ahead.render(out);
  // firstDifference, since a full mismatch of a text this long would be unreadable.
  EXPECT_EQ(firstDifference(out, expected), "");
}

TEST(Table, RenderAppendsToExistingText) {
  Table table(text::WidthMode::kNormal);
  table.append({"x"});
  std::string out = "before\n";
  table.render(out);
  // render is const and appends, so a second call repeats the same table after the first.
  table.render(out);
  EXPECT_EQ(out, "before\n+---+\n| x |\n+---+\n+---+\n| x |\n+---+\n");
}

// Written in pieces, a large table is the same text, and no piece holds much
// more than a megabyte; merged cells stay blank across the pieces.
TEST(Table, RenderInPieces) {
  Table table(text::WidthMode::kNormal);
  table.setHeader({"Name", "Group"});
  table.setAutoMergeCells(true);
  // Names never repeat, but each group appears three times in a row, so two of every three group
  // cells are printed blank, also where a piece ends between them.
  for (int i = 0; i < 80000; ++i) table.append({"server-" + std::to_string(i), "group-" + std::to_string(i / 3)});
  std::string whole;
  // No rendering ahead here, so both renders go through appendRows and its flushing.
  table.render(whole);
  std::string joined;
  std::size_t pieces = 0;
  std::size_t largest = 0;
  table.render([&](std::string_view piece) {
    joined += piece;
    ++pieces;
    largest = std::max(largest, piece.size());
  });
  EXPECT_EQ(joined, whole);
  // Larger than two pieces, so the writer must be called more than once.
  EXPECT_GT(whole.size(), 2u << 20);
  EXPECT_GE(pieces, 2u);
  // The buffer is flushed only after a whole row passes kRenderPiece, so a piece may overrun by
  // less than one row.
  EXPECT_LT(largest, (1u << 20) + 1000);
}

// Where two long texts part, for a readable failure: the line of each there, or "".
std::string firstDifference(std::string_view got, std::string_view expected) {
  // Compares both full ranges, so a text that is a prefix of the other also counts as a
  // difference.
  const auto [g, e] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
  // Equal texts give "", which the tests expect.
  if (g == got.end() && e == expected.end()) return "";
  // The line that holds position `at`, without its "\n".
  const auto lineAt = [](std::string_view text, std::string_view::iterator at) {
    const std::size_t offset = static_cast<std::size_t>(at - text.begin());
    // Searching from offset - 1 puts a mismatch on a "\n" itself into the line that "\n" ends.
    const std::size_t start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    const std::size_t from = start == std::string_view::npos || offset == 0 ? 0 : start + 1;
    // With no later "\n", find gives npos and substr stops at the end: "ab\ncd" against "ab\nce"
    // differ at offset 4, start 2, from 3, giving "cd" and "ce".
    return std::string(text.substr(from, text.find('\n', offset) - from));
  };
  return "got \"" + lineAt(got, g) + "\", expected \"" + lineAt(expected, e) + "\"";
}

// Rendering ahead gives the same text as rendering at the end, whether the widths stay put
// after the rows rendered ahead, change while rows are rendered ahead (the text is thrown
// away and made again later), or change with the very last row; merged cells stay blank
// across the rows rendered ahead and those rendered at the end. Rows whose cells would not
// keep their place when widened (fewer bytes than display cells, a filler wider than its
// column) stop the rendering ahead.
TEST(Table, RenderingAheadGivesTheSameText) {
  // Each case builds its rows from `row` by index; the header is "Name", "Value" unless turned
  // off.
  struct AheadCase {
    const char* name;
    int rows;
    bool merge;
    Texts (*row)(int);
    bool header = true;
    text::WidthMode mode = text::WidthMode::kNormal;
  };
  const AheadCase cases[] = {
      {"widths settle early", 30000, false,
       [](int i) {
         // Names repeat every 1000 rows, so widths stop growing long before rendering ahead starts
         // at row 4096, and every piece is handed on whole.
         return Texts{"host-" + std::to_string(i % 1000), i % 2 ? "yes" : "no"};
       }},
      {"widths grow with the numbers", 25000, false,
       [](int i) {
         // The first column widens again when the number reaches five digits at row 10000, after
         // rendering ahead has begun, so earlier pieces must be widened.
         return Texts{"server-" + std::to_string(i), "a b c d e f g h i j k l m n o p q r s t u v w x y z"};
       }},
      {"merged groups", 20000, true,
       [](int i) {
         // Groups run for seven rows, so merged runs cross from rows rendered ahead into later
         // ones and across pieces.
         return Texts{"group-" + std::to_string(i / 7 % 100), "item " + std::to_string(i % 500)};
       }},
      {"last row widens", 9000, false,
       [](int i) {
         // Only the last append widens the first column, so all rows rendered ahead must take the
         // wider column.
         return Texts{i == 8999 ? "a-much-longer-name-than-any-before-it" : "n" + std::to_string(i % 10), "x"};
       }},
      {"last row adds a column", 9000, true,
       [](int i) {
         // The earlier rows keep their two cells and end early, while the borders take the third
         // column; the repeated "a" and wrapped text are merged blank throughout.
         return i == 8999 ? Texts{"a", "b", "c"} : Texts{"a", "line one\nline two"};
       }},
      {"widths grow twice in a row", 9000, true,
       [](int i) {
         // At row 5000 all text rendered ahead is exactly the budget, so the pieces are widened
         // then and the budget drops to row 5000's text; at row 5001 the earlier pieces exceed it
         // and are left to be widened when rendered.
         return Texts{i == 5000   ? "a wider name"
                      : i == 5001 ? "a name wider still"
                                  : "n" + std::to_string(i % 7),
                      "v" + std::to_string(i / 4 % 10)};
       }},
      {"short table", 100, false,
       [](int i) {
         // Fewer rows than kAheadFrom, so nothing is rendered ahead and render does all the work.
         return Texts{"row " + std::to_string(i), "x"};
       }},
      {"accented, wide and wrapped texts, widths growing", 12000, false,
       [](int i) {
         // Accented and wide characters take more bytes than display cells, so the shapes must
         // record extra bytes per line while widths grow.
         return Texts{"Zürich " + std::to_string(i),
                      i % 3 ? "東京 " + std::to_string(i % 700) : "mot très long " + std::to_string(i)};
       }},
      {"merged accented groups, widths growing", 12000, true,
       [](int i) {
         // Merged cells are printed blank and take no extra bytes, unlike the accented texts
         // around them.
         return Texts{"Genève-" + std::to_string(i / 5), "Kraków " + std::to_string(i / 3)};
       }},
      {.name = "an ill-formed byte, two cells wide in East Asian mode, then a wider name",
       .rows = 9000,
       .merge = false,
       .row =
           [](int i) {
             // Row 8000 widens the first column after rows whose text the case name describes as
             // measured wider than its bytes.
             return i == 8000 ? Texts{"abcdefghij", "y"} : Texts{"ab\xff", "y"};
           },
       .mode = text::WidthMode::kEastAsian},
      {.name = "an empty column beside wrapped cells, no header, then a wider cell",
       .rows = 9000,
       .merge = false,
       .row =
           [](int i) {
             // With no header the empty column stays zero wide, so the two-cell filler below it is
             // wider than its column and rendering ahead stops at once; row 8000 then widens the
             // second column.
             return i == 8000 ? Texts{"", "abcdef"} : Texts{"", "x\ny"};
           },
       .header = false},
  };
  for (const AheadCase& c : cases) {
    Table atEnd(c.mode);
    Table ahead(c.mode);
    ahead.setRenderingAhead(true);
    // Both tables get the same calls in the same order; only `ahead` renders rows as they are
    // appended.
    for (Table* table : {&atEnd, &ahead}) {
      if (c.header) table->setHeader({"Name", "Value"});
      table->setAutoMergeCells(c.merge);
      for (int i = 0; i < c.rows; ++i) table->append(c.row(i));
    }
    std::string expected;
    // The table without rendering ahead gives the reference text.
    atEnd.render(expected);
    std::string whole;
    ahead.render(whole);
    EXPECT_EQ(firstDifference(whole, expected), "") << c.name;
    std::string joined;
    // The streaming render hands pieces rendered ahead straight to the writer, so this also checks
    // that buffered text is flushed before them.
    ahead.render([&](std::string_view piece) { joined += piece; });
    EXPECT_EQ(firstDifference(joined, expected), "") << c.name;
  }
}

}  // namespace
}  // namespace table
