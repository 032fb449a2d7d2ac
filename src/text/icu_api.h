// The ICU entry points this layer uses, loaded with dlopen on first use.
// Linking ICU's common library (and its 30 MB data library) would cost every
// start of the program about a millisecond, also the many runs that only
// meet ASCII text, which is measured without it.
#pragma once

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/uversion.h>

#include <string>

#include "base/result.h"

namespace text {

// Typed after ICU's own declarations (which carry its version suffix).
struct IcuApi {
  decltype(&::u_charType) charType;
  decltype(&::u_getIntPropertyValue) getIntPropertyValue;
  decltype(&::u_toupper) toupper;
  decltype(&::ubrk_open) brkOpen;
  decltype(&::ubrk_close) brkClose;
  decltype(&::ubrk_setUText) brkSetUText;
  decltype(&::ubrk_first) brkFirst;
  decltype(&::ubrk_next) brkNext;
  decltype(&::utext_openUTF8) textOpenUtf8;
  decltype(&::utext_close) textClose;
  decltype(&::u_getVersion) getVersion;
};

// The loaded table, the same for the rest of the process; null when the
// library cannot be loaded, in which case callers measure without it (every
// code point narrow and on its own, no case mapping beyond ASCII).
const IcuApi* icuApi();

// "ICU 72.1" for the library icuApi loads, or why it cannot be loaded.
base::Result<std::string> icuVersion();

}  // namespace text
