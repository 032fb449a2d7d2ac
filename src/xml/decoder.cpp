#include "xml/decoder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "xml/reader.h"
#include "xml/scalar.h"

namespace xml::detail {
namespace {

template <class Int>
base::Status storeInteger(void* target, std::string_view text) {
  base::Result<std::int64_t> value =
      parseInteger(text, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max());
  if (!value) return value.error();
  *static_cast<Int*>(target) = static_cast<Int>(value.value());
  return std::nullopt;
}

// Sets a scalar field from its text.
base::Status store(FieldKind kind, void* target, std::string_view text) {
  switch (kind) {
    case FieldKind::kText: static_cast<std::string*>(target)->assign(text); return std::nullopt;
    case FieldKind::kInt32: return storeInteger<std::int32_t>(target, text);
    case FieldKind::kInt16: return storeInteger<std::int16_t>(target, text);
    case FieldKind::kBoolean: {
      base::Result<bool> value = parseBoolean(text);
      if (!value) return value.error();
      *static_cast<bool*>(target) = value.value();
      return std::nullopt;
    }
    default:  // lists and records never hold a single text
      return std::nullopt;
  }
}

class Decoder final : public Handler {
 public:
  Decoder(const Layout& layout, void* record) : root_{&layout, record} {}

  base::Status startElement(std::string_view name, const Attributes& attributes) override {
    if (skipped_ > 0 || text_ != nullptr) {  // inside an unknown or a text element
      ++skipped_;
      return std::nullopt;
    }
    if (records_.empty()) return enter(root_, attributes);
    Frame& parent = records_.back();
    const Field* field = parent.layout->element(name, parent.hint);
    if (field == nullptr) {
      skipped_ = 1;
      return std::nullopt;
    }
    void* target = field->in(parent.record);
    if (field->offset >= 0) parent.layout->markCarried(parent.record, *field);
    switch (field->kind) {
      case FieldKind::kRecordList:
      case FieldKind::kRecord: return enter(Frame{field->nested, target}, attributes);
      case FieldKind::kRecordEach: return enter(Frame{field->nested, target, &field->finish}, attributes);
      case FieldKind::kText:  // cleared: the last occurrence wins
      case FieldKind::kTextList:
        text_ = static_cast<std::string*>(target);
        text_->clear();
        return std::nullopt;
      default:  // integers and booleans are converted at the end tag
        scalar_ = field->kind;
        scalarTarget_ = target;
        scratch_.clear();
        text_ = &scratch_;
        return std::nullopt;
    }
  }

  void characters(std::string_view text) override {
    if (text_ != nullptr && skipped_ == 0) text_->append(text);
  }

  base::Status endElement() override {
    if (skipped_ > 0) {
      --skipped_;
      return std::nullopt;
    }
    if (text_ != nullptr) {
      text_ = nullptr;
      if (scalarTarget_ == nullptr) return std::nullopt;
      return store(scalar_, std::exchange(scalarTarget_, nullptr), scratch_);
    }
    const Frame closed = records_.back();
    records_.pop_back();
    if (closed.finish != nullptr) (*closed.finish)(closed.record);
    return std::nullopt;
  }

 private:
  struct Frame {
    const Layout* layout;
    void* record;
    const std::function<void(void*)>* finish = nullptr;  // streamed records only
    std::size_t hint = 0;                                // where the search for the next child's field starts
  };

  base::Status enter(Frame frame, const Attributes& attributes) {
    records_.push_back(frame);
    if (frame.layout->attributes.empty()) return std::nullopt;
    base::Status status;
    attributes.forEach([&](const Attribute& attribute) {
      const Field* field = frame.layout->attribute(attribute.name);
      if (field == nullptr || status) return;
      frame.layout->markCarried(frame.record, *field);
      status = store(field->kind, field->in(frame.record), attribute.value);
    });
    return status;
  }

  Frame root_;
  std::vector<Frame> records_;           // the open record elements, innermost last
  std::string* text_ = nullptr;          // where character data goes, if anywhere
  std::size_t skipped_ = 0;              // open elements inside a skipped or text element
  FieldKind scalar_ = FieldKind::kText;  // the integer or boolean being read into scratch_
  void* scalarTarget_ = nullptr;
  std::string scratch_;
};

}  // namespace

class RecordDecoding::State {
 public:
  State(const Layout& layout, void* record, TextBeforeRoot textBeforeRoot)
      : decoder(layout, record), reader(decoder, textBeforeRoot) {}
  Decoder decoder;
  Reader reader;
};

RecordDecoding::RecordDecoding(const Layout& layout, void* record, TextBeforeRoot textBeforeRoot)
    : state_(std::make_unique<State>(layout, record, textBeforeRoot)) {}
RecordDecoding::~RecordDecoding() = default;
void RecordDecoding::feed(std::string_view piece) { state_->reader.feed(piece); }
base::Status RecordDecoding::finish() { return state_->reader.finish(); }

}  // namespace xml::detail
