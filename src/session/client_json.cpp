/*
 * Converts a stored session to and from JSON. clientValue builds one object holding url, token,
 * param1 (the user name) and param2 (a password), and the two writers print it compact or
 * tab-indented; the file form always passes an empty password. Decoding parses the content, then
 * fills the session through a table of json::Field entries, with readUrl and readUser handling the
 * nested url object. The decoded password goes into a local string that is type-checked and then
 * dropped.
 */
#include "session/client_json.h"

#include <vector>

#include "json/fields.h"
#include "json/reader.h"
#include "json/writer.h"

namespace session {
namespace {

// The tests compare exact text, so they expect the members in this order. When user information is
// present it becomes an empty object; otherwise it is null.
json::Value urlValue(const url::Url& u) {
  return json::makeObject({
      {"Scheme", json::makeString(u.Scheme)},
      {"Opaque", json::makeString(u.Opaque)},
      // The user name and password of a URL are never written.
      {"User", u.User ? json::makeObject({}) : json::makeNull()},
      {"Host", json::makeString(u.Host)},
      {"Path", json::makeString(u.Path)},
      {"RawPath", json::makeString(u.RawPath)},
      {"ForceQuery", json::makeBool(u.ForceQuery)},
      {"RawQuery", json::makeString(u.RawQuery)},
      {"Fragment", json::makeString(u.Fragment)},
      {"RawFragment", json::makeString(u.RawFragment)},
  });
}

// The password is taken by value so it can be moved into the JSON string.
json::Value clientValue(const StoredSession& session, std::string password) {
  return json::makeObject({
      {"url", session.url ? urlValue(*session.url) : json::makeNull()},
      {"token", json::makeString(session.token)},
      {"param1", json::makeString(session.userName)},
      {"param2", json::makeString(std::move(password))},
  });
}

// null: no user information; any object: present and empty.
base::Status readUser(const json::Value& value, std::optional<url::Userinfo>& user) {
  if (value.type == json::Value::Type::Null) {
    user.reset();
    return std::nullopt;
  }
  if (value.type != json::Value::Type::Object) {
    return base::Error{std::string("member \"User\": expected object, found ") + json::typeName(value.type)};
  }
  user = url::Userinfo{};
  return std::nullopt;
}

base::Status readUrl(const json::Value& value, std::optional<url::Url>& target) {
  if (value.type == json::Value::Type::Null) {
    target.reset();
    return std::nullopt;
  }
  if (value.type != json::Value::Type::Object) {
    return base::Error{std::string("member \"url\": expected object, found ") + json::typeName(value.type)};
  }
  // An existing url is kept and overwritten field by field. A second "url" member therefore
  // changes only the fields it names: {"Host":"h"} followed by {"Scheme":"http"} keeps Host "h".
  if (!target) target.emplace();
  url::Url& u = *target;
  const json::Field fields[] = {
      json::stringField("Scheme", u.Scheme),
      json::stringField("Opaque", u.Opaque),
      {"User", [&u](const json::Value& v) { return readUser(v, u.User); }},
      json::stringField("Host", u.Host),
      json::stringField("Path", u.Path),
      json::stringField("RawPath", u.RawPath),
      json::boolField("ForceQuery", u.ForceQuery),
      json::stringField("RawQuery", u.RawQuery),
      json::stringField("Fragment", u.Fragment),
      json::stringField("RawFragment", u.RawFragment),
  };
  return json::readObject(value, fields);
}

}  // namespace

std::string compactJson(const StoredSession& session, std::string_view password) {
  return json::writeCompact(clientValue(session, std::string(password)));
}

std::string fileJson(const StoredSession& session) { return json::writeIndented(clientValue(session, "")); }

base::Status decodeClientJson(std::string_view content, StoredSession& session) {
  auto value = json::parse(content);
  // A parse failure, such as empty content, trailing data after the value, or an unclosed object,
  // returns the parser's error and leaves the session untouched.
  if (!value) return value.error();
  std::string password;
  const json::Field fields[] = {
      {"url", [&session](const json::Value& v) { return readUrl(v, session.url); }},
      json::stringField("token", session.token),
      json::stringField("param1", session.userName),
      json::stringField("param2", password),
  };
  // The tests show how readObject matches: member names match without regard to case, a later
  // duplicate overwrites an earlier one, null leaves the field as it was, and unknown members are
  // ignored.
  return json::readObject(value.value(), fields);
}

}  // namespace session
