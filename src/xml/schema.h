// Describes once how a record is read from XML, field by field, and decodes
// documents into it:
//
//   static const auto schema = xml::Schema<Item>()
//                                  .textAttribute("kind", &Item::Kind)
//                                  .text("name", &Item::Name)
//                                  .int32("count", &Item::Count);
//   base::Status status = xml::decode(body, schema, item);
//
// A schema passed to record() or recordList() is shared, not copied: fields
// added to it later are seen by every schema that holds it, and a schema may
// hold itself (a record that nests records of its own type).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "xml/decoder.h"
#include "xml/layout.h"
#include "xml/presence.h"

namespace xml {

template <class T>
class Schema {
 public:
  Schema() : layout_(std::make_shared<detail::Layout>()) { layout_->defaults = &defaults(); }
  // A copy has its own fields; nested schemas stay shared, and a reference
  // to the copied schema itself becomes one to the copy.
  Schema(const Schema& other) : layout_(std::make_shared<detail::Layout>(*other.layout_)) {
    for (detail::Field& field : layout_->elements) {
      if (field.nested == other.layout_.get()) field.nested = layout_.get();
    }
  }
  Schema& operator=(const Schema& other) {
    if (this != &other) *this = Schema(other);
    return *this;
  }
  Schema(Schema&&) noexcept = default;
  Schema& operator=(Schema&&) noexcept = default;

  // A child element's text, kept as is; the last occurrence wins.
  Schema& text(std::string name, std::string T::*field) {
    return element(std::move(name), detail::FieldKind::kText, field);
  }
  Schema& int32(std::string name, std::int32_t T::*field) {
    return element(std::move(name), detail::FieldKind::kInt32, field);
  }
  Schema& int16(std::string name, std::int16_t T::*field) {
    return element(std::move(name), detail::FieldKind::kInt16, field);
  }
  Schema& boolean(std::string name, bool T::*field) {
    return element(std::move(name), detail::FieldKind::kBoolean, field);
  }
  // One entry per child element, in document order.
  Schema& textList(std::string name, std::vector<std::string> T::*field) {
    auto room = std::make_shared<Room<std::string>>();
    return add(layout_->elements, std::move(name), detail::FieldKind::kTextList, appender(field, room, nullptr),
               listResetter(field, room));
  }
  // A nested record, created by its first element and filled again by later ones.
  template <class U>
  Schema& record(std::string name, std::optional<U> T::*field, const Schema<U>& schema) {
    auto room = std::make_shared<Room<U>>();
    const detail::Layout* layout = schema.layout_.get();
    auto target = [field, room, layout](void* record) -> void* {
      std::optional<U>& nested = static_cast<T*>(record)->*field;
      if (!nested) nested.emplace(fresh(*room, layout));
      return &*nested;
    };
    auto reset = [field, room](void* record) {
      std::optional<U>& nested = static_cast<T*>(record)->*field;
      if (nested && room->size() < kKeptRoom) room->push_back(std::move(*nested));
      nested = defaults().*field;
    };
    return nest(std::move(name), detail::FieldKind::kRecord, std::move(target), std::move(reset), schema);
  }
  // One nested record per child element, in document order.
  template <class U>
  Schema& recordList(std::string name, std::vector<U> T::*field, const Schema<U>& schema) {
    auto room = std::make_shared<Room<U>>();
    return nest(std::move(name), detail::FieldKind::kRecordList, appender(field, room, schema.layout_.get()),
                listResetter(field, room), schema);
  }

  // One nested record per child element, handed to `each` (as U&&) as soon
  // as its end tag is read instead of being kept. A long list then never
  // stands in memory whole. Every element is read into the same record, its
  // members set back to their defaults in between; their texts keep their
  // room, and the entries of its lists and nested records are kept aside to
  // be filled again, so that a long list does not allocate every text anew.
  // Members the schema does not name are left as `each` leaves them. The
  // schema holds `each`, the record being filled and that room, so it (with
  // the schemas nested in it) serves one decoding at a time.
  template <class U, class Each>
  Schema& recordEach(std::string name, const Schema<U>& schema, Each each) {
    auto entry = std::make_shared<U>();
    nest(
        std::move(name), detail::FieldKind::kRecordEach, [entry](void*) -> void* { return entry.get(); }, nullptr,
        schema);
    const detail::Layout* layout = schema.layout_.get();  // kept alive as the field's nested layout
    layout_->elements.back().finish = [entry, layout, each = std::move(each)](void*) mutable {
      each(std::move(*entry));
      layout->reset(entry.get());
    };
    return *this;
  }

  // Fields read from attributes of the record's own element.
  Schema& textAttribute(std::string name, std::string T::*field) {
    return attribute(std::move(name), detail::FieldKind::kText, field);
  }
  Schema& int32Attribute(std::string name, std::int32_t T::*field) {
    return attribute(std::move(name), detail::FieldKind::kInt32, field);
  }
  Schema& int16Attribute(std::string name, std::int16_t T::*field) {
    return attribute(std::move(name), detail::FieldKind::kInt16, field);
  }
  Schema& booleanAttribute(std::string name, bool T::*field) {
    return attribute(std::move(name), detail::FieldKind::kBoolean, field);
  }

  // Where the record keeps which of its scalar fields (texts, integers,
  // booleans; elements and attributes, declared before or after) the
  // document carried. Without it carried() counts every member as carried.
  Schema& presence(Presence T::*field) {
    layout_->presence = offsetOf(field);
    return *this;
  }
  // Whether the document carried `member` of `record`, a scalar member of
  // this schema: an element or attribute that was there, even empty. A
  // member the schema does not read was never carried.
  bool carried(const T& record, const void* member) const {
    return layout_->carried(&record, static_cast<const char*>(member) - reinterpret_cast<const char*>(&record));
  }

  const detail::Layout& layout() const { return *layout_; }

 private:
  template <class U>
  friend class Schema;

  static const T& defaults() {
    static const T record{};
    return record;
  }
  // Where a member lies in every record of type T.
  template <class M>
  static std::ptrdiff_t offsetOf(M T::*field) {
    const T& record = defaults();
    return reinterpret_cast<const char*>(&(record.*field)) - reinterpret_cast<const char*>(&record);
  }

  // Entries of lists and nested records set aside by a reset, to be filled again; at most
  // kKeptRoom of each field, so that one long list does not stay in memory.
  template <class E>
  using Room = std::vector<E>;
  static constexpr std::size_t kKeptRoom = 64;

  // An entry to fill: one set aside if there is one (a record one set back to its defaults by
  // `layout`), else a new one.
  template <class E>
  static E fresh(Room<E>& room, const detail::Layout* layout) {
    if (room.empty()) return E{};
    E entry = std::move(room.back());
    room.pop_back();
    if (layout != nullptr) layout->reset(&entry);
    return entry;
  }
  // A new last entry, made by fresh().
  template <class E>
  static std::function<void*(void*)> appender(std::vector<E> T::*field, std::shared_ptr<Room<E>> room,
                                              const detail::Layout* layout) {
    return [field, room, layout](void* record) -> void* {
      std::vector<E>& list = static_cast<T*>(record)->*field;
      list.push_back(fresh(*room, layout));
      return &list.back();
    };
  }
  template <class E>
  static std::function<void(void*)> listResetter(std::vector<E> T::*field, std::shared_ptr<Room<E>> room) {
    return [field, room](void* record) {
      std::vector<E>& list = static_cast<T*>(record)->*field;
      for (E& entry : list) {
        if (room->size() == kKeptRoom) break;
        room->push_back(std::move(entry));
      }
      list = defaults().*field;
    };
  }

  template <class M>
  Schema& element(std::string name, detail::FieldKind kind, M T::*field) {
    add(layout_->elements, std::move(name), kind, nullptr, nullptr);
    layout_->elements.back().offset = offsetOf(field);
    layout_->elements.back().place = layout_->scalars++;
    return *this;
  }
  template <class M>
  Schema& attribute(std::string name, detail::FieldKind kind, M T::*field) {
    add(layout_->attributes, std::move(name), kind, nullptr, nullptr);
    layout_->attributes.back().offset = offsetOf(field);
    layout_->attributes.back().place = layout_->scalars++;
    return *this;
  }

  Schema& add(std::vector<detail::Field>& fields, std::string name, detail::FieldKind kind,
              std::function<void*(void*)> target, std::function<void(void*)> reset) {
    detail::Field& field = fields.emplace_back();
    field.name = std::move(name);
    field.kind = kind;
    field.target = std::move(target);
    field.reset = std::move(reset);
    return *this;
  }

  template <class U>
  Schema& nest(std::string name, detail::FieldKind kind, std::function<void*(void*)> target,
               std::function<void(void*)> reset, const Schema<U>& schema) {
    add(layout_->elements, std::move(name), kind, std::move(target), std::move(reset));
    detail::Field& field = layout_->elements.back();
    field.nested = schema.layout_.get();
    // Owning itself would be a cycle that is never freed.
    if (field.nested != layout_.get()) field.owner = schema.layout_;
    return *this;
  }

  std::shared_ptr<detail::Layout> layout_;
};

// Decodes a document that arrives in pieces into `out`, which should start
// empty: feed() each piece in order, then finish() gives what decode() would
// have given for the whole. Schema and record must outlive the decoding.
// Character data before the first element is refused unless `textBeforeRoot`
// says to pass over it.
template <class T>
class Decoding {
 public:
  Decoding(const Schema<T>& schema, T& out, TextBeforeRoot textBeforeRoot = TextBeforeRoot::kRefused)
      : decoding_(schema.layout(), &out, textBeforeRoot) {}
  void feed(std::string_view piece) { decoding_.feed(piece); }
  base::Status finish() { return decoding_.finish(); }

 private:
  detail::RecordDecoding decoding_;
};

// Decodes the first element of `body` into `out`, which should start empty.
// On failure `out` may be partly filled and the message says what was wrong.
template <class T>
base::Status decode(std::string_view body, const Schema<T>& schema, T& out) {
  Decoding<T> decoding(schema, out);
  decoding.feed(body);
  return decoding.finish();
}

}  // namespace xml
