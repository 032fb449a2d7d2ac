// A strict XML reader on expat: reads the first element of a document and
// everything inside it, reporting elements and text to a handler.
//
// Rules enforced beyond expat's own well-formedness checks:
//   - an XML declaration may state only version "1.0" and encoding UTF-8
//     (any letter case); the input is always read as UTF-8;
//   - the only entities are the five predefined ones and character
//     references, also behind a document type declaration, whose own entity
//     declarations are never expanded;
//   - at most kMaxDepth elements may be open at once;
//   - reading ends at the first element's end tag: what follows it is never
//     looked at;
//   - character data before the first element is a syntax error, unless the
//     reader is told to pass over it (TextBeforeRoot).
// A document may be read whole (read) or as it arrives, piece by piece
// (Reader); pieces may split it anywhere, the result is the same.
// Failures: "EOF" for a document without any element; otherwise
// "XML syntax error on line N: <reason>", where a document that ends inside
// an element gives "unexpected EOF" and mismatched tags give
// "element <a> closed by </b>".
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "xml/text_before_root.h"

namespace xml {

inline constexpr std::size_t kMaxDepth = 10000;

// The part of an element or attribute name after the last ':'.
std::string_view localName(std::string_view name);

struct Attribute {
  std::string_view name;   // local name
  std::string_view value;  // entities resolved, as expat normalises it
};

// The attributes of one start tag, a view valid during the call only.
class Attributes {
 public:
  // `pairs` is expat's array: name, value, name, value, ..., nullptr.
  explicit Attributes(const char* const* pairs) : pairs_(pairs) {}
  template <class F>
  void forEach(F&& f) const {
    for (const char* const* p = pairs_; *p != nullptr; p += 2) f(Attribute{localName(p[0]), p[1]});
  }

 private:
  const char* const* pairs_;
};

// Receives the content of the first element, in document order. A failure
// returned by a handler stops the reading and becomes its result unchanged.
class Handler {
 public:
  virtual base::Status startElement(std::string_view localName, const Attributes& attributes) = 0;
  // Character data, in pieces of any size (CDATA sections included, line ends
  // as "\n"); comments and processing instructions are not reported.
  virtual void characters(std::string_view text) = 0;
  virtual base::Status endElement() = 0;

 protected:
  ~Handler() = default;
};

// Reads one document that arrives in pieces: feed() each piece in order,
// then finish() gives the result. `handler` must outlive the reader.
class Reader {
 public:
  explicit Reader(Handler& handler, TextBeforeRoot textBeforeRoot = TextBeforeRoot::kRefused);
  ~Reader();
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Reads the next piece (the handler may be called from here). Once the
  // first element has ended or the reading failed, pieces are not looked at.
  void feed(std::string_view piece);
  // The document has ended: the result of the whole reading.
  base::Status finish();

 private:
  class Reading;
  std::unique_ptr<Reading> reading_;
};

// Reads a whole document and reports its first element to `handler`.
base::Status read(std::string_view body, Handler& handler, TextBeforeRoot textBeforeRoot = TextBeforeRoot::kRefused);

// "expat 2.5.0": the expat library the reader runs on.
std::string expatVersion();

}  // namespace xml
