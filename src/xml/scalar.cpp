#include "xml/scalar.h"

#include <string>

#include "base/number.h"
#include "base/terminal_text.h"
#include "base/trim.h"

namespace xml {
namespace {

// XML white space; no other control character can occur in a document.
constexpr std::string_view kSpace = " \t\r\n";

std::string_view trim(std::string_view text) { return base::trimSpace(text, kSpace); }

// The document's text is shown as a terminal may be given it.
base::Error failure(std::string_view kind, std::string_view text, std::string_view reason) {
  std::string message = "parsing ";
  message.append(kind).append(" \"").append(base::printableText(text)).append("\": ").append(reason);
  return base::Error{std::move(message)};
}

}  // namespace

base::Result<std::int64_t> parseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
  if (text.empty()) return std::int64_t{0};
  const std::string_view trimmed = trim(text);
  const base::ParsedInteger parsed = base::parseInteger(trimmed, min, max);
  if (!parsed.problem) return parsed.value;
  return failure("integer", trimmed,
                 *parsed.problem == base::IntegerProblem::kOutOfRange ? "value out of range" : "invalid syntax");
}

base::Result<bool> parseBoolean(std::string_view text) {
  if (text.empty()) return false;
  const std::string_view trimmed = trim(text);
  if (const std::optional<bool> value = base::parseBoolWord(trimmed)) return *value;
  return failure("boolean", trimmed, "invalid syntax");
}

}  // namespace xml
