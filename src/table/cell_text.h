// A cell's text as a terminal may be given it. Texts come from servers: a carriage return
// would send the cursor back over the table's left border, a tab would jump past a column's
// end, and other controls could move the cursor, clear what was printed or reorder what a
// line shows. Cells hold printable text only, so that every line of a table keeps its width.
#pragma once

#include <string>
#include <string_view>

namespace table {

// `text` with a carriage return right before a line break dropped, each tab as one space and
// every other terminal control (base::isTerminalControl) but the line break shown as U+FFFD,
// as is each byte that is not part of well-formed UTF-8 (the width is the same: such a byte
// is measured as the U+FFFD a terminal shows for it). Colour sequences that only set colours
// (ending in "m") stay, since they take no room; an escape that begins anything else is a
// control like the others. Returns `text` itself when nothing changes, else the changed
// text, written to `out`.
std::string_view printableCellText(std::string_view text, std::string& out);

}  // namespace table
