// The one decoder behind every schema: fills a record from a document by its
// layout.
#pragma once

#include <memory>
#include <string_view>

#include "base/result.h"
#include "xml/layout.h"
#include "xml/text_before_root.h"

namespace xml::detail {

// Decodes the first element of a document into `record`, the object
// `layout` describes; the document arrives in pieces: feed() each, then
// finish(). Child elements are matched by local name: unknown ones are
// skipped whole, list elements append, repeated record elements fill the
// same record, and a repeated scalar keeps its last value. Loose character
// data and unmatched attributes are ignored.
class RecordDecoding {
 public:
  RecordDecoding(const Layout& layout, void* record, TextBeforeRoot textBeforeRoot);
  ~RecordDecoding();
  RecordDecoding(const RecordDecoding&) = delete;
  RecordDecoding& operator=(const RecordDecoding&) = delete;

  void feed(std::string_view piece);
  base::Status finish();

 private:
  class State;
  std::unique_ptr<State> state_;
};

}  // namespace xml::detail
