// A small writer of indented XML text, shared by the inventory documents and
// the result pages.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sandbox {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Escapes text for element content: &, < and > as entities, a carriage
// return as a character reference so that it survives line-end handling.
// Bytes that cannot appear in an XML 1.0 document (control characters,
// invalid UTF-8) become U+FFFD, so the output stays well-formed whatever a
// request path or a fixture holds.
std::string xmlEscape(std::string_view text);
// The same for a double-quoted attribute value: also ", tab and line feed.
std::string xmlEscapeAttribute(std::string_view text);

class XmlWriter {
 public:
  // Adds text exactly as given (declarations, a document type).
  void raw(std::string_view text);
  void open(std::string_view name, const Attributes& attributes = {});
  void close();
  // <name attrs>escaped text</name> on one line.
  void leaf(std::string_view name, std::string_view text, const Attributes& attributes = {});
  // The document so far, with every open element closed.
  std::string finish();

 private:
  void indent();
  void startTag(std::string_view name, const Attributes& attributes);

  std::string out_;
  std::vector<std::string> open_;
};

}  // namespace sandbox
