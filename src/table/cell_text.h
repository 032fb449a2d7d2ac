// A cell's text as a terminal may be given it. Texts come from servers: a carriage return
// would send the cursor back over the table's left border, a tab would jump past a column's
// end, and other controls could move the cursor, clear what was printed or reorder what a
// line shows. Cells hold printable text only, so that every line of a table keeps its width.
#pragma once

#include <string>
#include <string_view>

namespace table {

// `text` with a carriage return right before a line break dropped, each tab as one space and
// every other control character shown as U+FFFD: the C0 controls but the line break, DEL, the
// C1 controls and the bidirectional embedding, override and isolate controls (U+202A..U+202E,
// U+2066..U+2069). Colour sequences that only set colours (ending in "m") stay, since they
// take no room; an escape that begins anything else is a control like the others. Bytes
// that are not well-formed UTF-8 are left as they are: they are measured as the U+FFFD a
// terminal shows for each. Returns `text` itself when nothing changes, else the changed
// text, written to `out`.
std::string_view printableCellText(std::string_view text, std::string& out);

}  // namespace table
