/*
 * Turns the environment into a session source: PX_URL with PX_TOKEN when both are set, else a
 * login file path. It also reads the exchange limit from PX_TIMEOUT, given as decimal seconds.
 * Every check returns a SourceFailure that names the problem. No file is opened here: the login
 * file is only located.
 */
#include "session/source.h"

#include <cctype>

#include "base/utf8.h"
#include "http/header_check.h"
#include "http/mask.h"
#include "session/login_file.h"
#include "url/typed_password.h"

namespace session {
namespace {

// Longer limits are refused: a time point that far ahead would overflow the
// clock's arithmetic long before it mattered.
constexpr long long kMaxTimeoutSeconds = 1000000;

// "30", "2.5", "0.25": digits with an optional fraction, in milliseconds
// rounded up; nothing for any other text, for 0 and for more than the most.
std::optional<std::chrono::milliseconds> parseSeconds(std::string_view text) {
  // Without a point, whole is the entire text and fraction is empty.
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    for (char c : part) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
  };
  // Signs, spaces, exponents and units are not digits and fail here. A lone "." fails because both
  // parts are empty.
  if (!digits(whole) || !digits(fraction) || (whole.empty() && fraction.empty())) return std::nullopt;
  // "5." is refused while ".5" is taken.
  if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
  long long seconds = 0;
  for (char c : whole) {
    seconds = seconds * 10 + (c - '0');
    // Checked after each digit, so "99999999999999999999" is refused long before long long could
    // overflow.
    if (seconds > kMaxTimeoutSeconds) return std::nullopt;
  }
  long long milliseconds = seconds * 1000;
  // The first fraction digit counts hundreds of milliseconds, the second tens and the third ones.
  long long scale = 100;
  bool beyond = false;  // a non-zero digit past the millisecond
  for (char c : fraction) {
    if (scale > 0) {
      milliseconds += (c - '0') * scale;
      scale /= 10;
    } else if (c != '0') {
      beyond = true;
    }
  }
  if (beyond) ++milliseconds;
  // "0.0" gives 0 and "1000000.001" gives 1000000001, over the limit; both are refused.
  if (milliseconds == 0 || milliseconds > kMaxTimeoutSeconds * 1000) return std::nullopt;
  return std::chrono::milliseconds(milliseconds);
}

// Why `token` cannot be sent as the Authorization header, or nothing.
std::optional<std::string> unsendableToken(std::string_view token) {
  // checkHeader reports a problem as a set value, so a set value means the token cannot go out.
  if (http::checkHeader("Authorization", token)) return "it holds a control character (such as a line break)";
  if (!base::isWellFormedUtf8(token)) return "it is not valid UTF-8";
  return std::nullopt;
}

}  // namespace

std::variant<std::optional<std::chrono::milliseconds>, SourceFailure> exchangeLimit(const http::Environment& env) {
  const std::string value = env(kTimeoutVariable);
  // An empty value counts the same as an unset one: no limit.
  if (value.empty()) return std::optional<std::chrono::milliseconds>();
  const std::optional<std::chrono::milliseconds> limit = parseSeconds(value);
  if (!limit) return SourceFailure{SourceFailure::Kind::kBadTimeout, value};
  return limit;
}

std::variant<Source, SourceFailure> findSession(const http::Environment& env) {
  Source source;
  const std::string urlText = env(kUrlVariable);
  const std::string token = env(kTokenVariable);
  // Exactly one of the two set is an error, and the detail names the one that is missing.
  if (urlText.empty() != token.empty()) {
    return SourceFailure{SourceFailure::Kind::kMissingVariable,
                         std::string(urlText.empty() ? kUrlVariable : kTokenVariable)};
  }
  if (!urlText.empty()) {
    auto parsed = url::parseKeepingPasswordHidden(urlText, http::kMask);
    if (!parsed) return SourceFailure{SourceFailure::Kind::kBadUrl, parsed.error().message};
    // The token is checked only after the URL has parsed, so a bad URL is reported first.
    if (auto why = unsendableToken(token)) return SourceFailure{SourceFailure::Kind::kBadToken, *why};
    source.url = std::move(parsed).value();
    source.token = token;
  } else {
    auto path = loginFilePath(env);
    if (!path) return SourceFailure{SourceFailure::Kind::kNoHome, path.error().message};
    source.loginFile = std::move(path).value();
  }
  // Read on both paths and only after the source is settled, so a source failure wins over a bad
  // timeout.
  auto limit = exchangeLimit(env);
  if (auto* failure = std::get_if<SourceFailure>(&limit)) return *failure;
  source.exchangeLimit = std::get<0>(limit);
  return source;
}

}  // namespace session
