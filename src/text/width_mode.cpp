// The width mode from the environment: an explicit override first, else the character set of
// the locale. Multi-byte CJK character sets, and UTF-8 in a Chinese, Japanese or Korean
// locale, mean East Asian widths.
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "text/width.h"

namespace text {

namespace {

// An empty value counts as unset, so it falls through to the next source.
bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// "ll" or "lll", optionally "_UU", then "." and at least one more character.
bool hasLanguageTerritoryForm(std::string_view locale) {
  // Counting stops at four lower-case letters, so "japan.eucJP" gives 4, is rejected, and the
  // whole locale becomes the set.
  std::size_t i = 0;
  while (i < locale.size() && i < 4 && isLower(locale[i])) ++i;
  if (i < 2 || i > 3) return false;
  if (i < locale.size() && locale[i] == '_') {
    if (locale.size() < i + 3 || !isUpper(locale[i + 1]) || !isUpper(locale[i + 2])) return false;
    i += 3;
  }
  // A character must follow the dot: for "ja_JP." i is 5 and the size 6, so it fails.
  return i + 1 < locale.size() && locale[i] == '.';
}

std::string characterSet(std::string_view locale) {
  std::string_view set = locale;
  if (hasLanguageTerritoryForm(locale)) set = locale.substr(locale.find('.') + 1);
  // Lower-cased so "eucJP" matches the table's "eucjp".
  return base::asciiLower(set);
}

int bytesPerCharacter(std::string_view set) {
  struct Entry {
    std::string_view name;
    int bytes;
  };
  static constexpr Entry kSets[] = {
      {"utf-8", 6},   {"utf8", 6},  {"jis", 8},   {"eucjp", 3}, {"euckr", 2}, {"euccn", 2}, {"sjis", 2},   {"cp932", 2},
      {"cp51932", 2}, {"cp936", 2}, {"cp949", 2}, {"cp950", 2}, {"big5", 2},  {"gbk", 2},   {"gb2312", 2},
  };
  for (const Entry& entry : kSets) {
    if (entry.name == set) return entry.bytes;
  }
  // Only a count above 1 matters; unlisted sets such as "gb18030" count one byte.
  return 1;
}

WidthMode modeForLocale(std::string_view locale) {
  if (locale.empty() || locale == "POSIX" || locale == "C" || locale.starts_with("C.") || locale.starts_with("C-")) {
    return WidthMode::kNormal;
  }
  std::string set = characterSet(locale);
  // Tested before the modifier is cut off on the next line.
  if (set.ends_with("@cjk_narrow")) return WidthMode::kNormal;
  if (const std::size_t at = set.find('@'); at != std::string::npos) set.resize(at);
  if (bytesPerCharacter(set) <= 1) return WidthMode::kNormal;
  // Only the UTF-8 names in the table start with "u", so every other multi-byte set is East Asian
  // in any language.
  if (!set.starts_with('u')) return WidthMode::kEastAsian;
  // Read from the locale as given, so "ja.utf8" counts while a bare "utf8" gives normal width.
  const bool cjkLanguage = locale.starts_with("ja") || locale.starts_with("ko") || locale.starts_with("zh");
  return cjkLanguage ? WidthMode::kEastAsian : WidthMode::kNormal;
}

}  // namespace

WidthMode widthModeFor(const char* overrideValue, const char* lcAll, const char* lcCtype, const char* lang) {
  if (isSet(overrideValue)) {
    // Any other non-empty value, such as "0" or "yes", forces normal width.
    return std::string_view(overrideValue) == "1" ? WidthMode::kEastAsian : WidthMode::kNormal;
  }
  for (const char* locale : {lcAll, lcCtype, lang}) {
    if (isSet(locale)) return modeForLocale(locale);
  }
  return WidthMode::kNormal;
}

WidthMode widthModeFromEnvironment(const char* overrideVariable) {
  // A null name skips the override and only the locale decides.
  const char* overrideValue = overrideVariable != nullptr ? std::getenv(overrideVariable) : nullptr;
  return widthModeFor(overrideValue, std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

}  // namespace text
