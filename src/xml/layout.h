// The type-erased description of a record that the decoder works from: which
// child elements and attributes fill which fields, and how. Built by
// xml::Schema<T>, which ties each field kind to its member type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/presence.h"

namespace xml::detail {

enum class FieldKind {
  kText,        // std::string
  kInt32,       // std::int32_t
  kInt16,       // std::int16_t
  kBoolean,     // bool
  kTextList,    // std::vector<std::string>: one entry per element
  kRecord,      // std::optional<U>: created on first use, then filled again
  kRecordList,  // std::vector<U>: one entry per element
  kRecordEach,  // U, not kept: filled by one element, handed on at its end tag, emptied
};

struct Layout;

struct Field {
  std::string name;  // element or attribute local name, matched exactly
  FieldKind kind = FieldKind::kText;
  // Given the record, where the value goes: the member for a scalar, a new
  // last entry for a list, the nested record (created if absent) for a record.
  std::function<void*(void*)> target;
  // Scalars (texts, integers, booleans): where the member lies in the record,
  // so that neither finding it nor resetting it needs a call; -1 otherwise.
  std::ptrdiff_t offset = -1;
  // Scalars: the field's place in the record's Presence, counted in the
  // order the schema declares its scalars.
  std::size_t place = 0;
  // The nested record's layout (records and record lists only). `owner`
  // keeps it alive, except for a layout that refers to itself.
  const Layout* nested = nullptr;
  std::shared_ptr<const Layout> owner;
  // Streamed records only: called with the record at its element's end tag.
  std::function<void(void*)> finish;
  // Lists and nested records: given the record, sets the member back to its
  // default value, keeping what room it can.
  std::function<void(void*)> reset;

  void* in(void* record) const { return offset >= 0 ? static_cast<char*>(record) + offset : target(record); }
};

struct Layout {
  std::vector<Field> elements;
  std::vector<Field> attributes;
  const void* defaults = nullptr;  // a record with every member at its default value
  std::ptrdiff_t presence = -1;    // where the record keeps its Presence, if it keeps one
  std::size_t scalars = 0;         // the scalar fields declared so far

  // Notes in the record's Presence, if it keeps one, that the document
  // carried `field`.
  void markCarried(void* record, const Field& field) const {
    if (presence >= 0) presenceOf(record)->mark(field.place);
  }
  // Whether the document carried the scalar member at `offset` of `record`,
  // empty or not. Without a Presence, or past its capacity, that cannot be
  // told: every member then counts as carried. A member no field reads was
  // never carried.
  bool carried(const void* record, std::ptrdiff_t offset) const {
    for (const std::vector<Field>* fields : {&elements, &attributes}) {
      for (const Field& field : *fields) {
        if (field.offset != offset) continue;
        if (presence < 0 || field.place >= Presence::kCapacity) return true;
        return presenceOf(record)->has(field.place);
      }
    }
    return false;
  }

  // The child element field named `name`. The search starts at `hint` and
  // leaves there the index of the field found: documents list a record's
  // elements in one order, mostly the fields' own, so the next element's
  // field is then found at once or one further on.
  const Field* element(std::string_view name, std::size_t& hint) const {
    const std::size_t count = elements.size();
    for (std::size_t tried = 0, i = hint < count ? hint : 0; tried < count; ++tried) {
      if (elements[i].name == name) {
        hint = i;
        return &elements[i];
      }
      if (++i == count) i = 0;
    }
    return nullptr;
  }
  // Sets every member the layout names back to its default value, and the
  // Presence to none carried; texts keep their room.
  void reset(void* record) const {
    if (presence >= 0) *presenceOf(record) = Presence();
    for (const std::vector<Field>* fields : {&elements, &attributes}) {
      for (const Field& field : *fields) {
        if (field.offset >= 0) {
          resetScalar(field, static_cast<char*>(record) + field.offset,
                      static_cast<const char*>(defaults) + field.offset);
        } else if (field.reset) {
          field.reset(record);
        }
      }
    }
  }
  const Field* attribute(std::string_view name) const {
    for (const Field& field : attributes) {
      if (field.name == name) return &field;
    }
    return nullptr;
  }

 private:
  Presence* presenceOf(void* record) const {
    return reinterpret_cast<Presence*>(static_cast<char*>(record) + presence);
  }
  const Presence* presenceOf(const void* record) const {
    return reinterpret_cast<const Presence*>(static_cast<const char*>(record) + presence);
  }
  static void resetScalar(const Field& field, void* member, const void* value) {
    switch (field.kind) {
      case FieldKind::kText: *static_cast<std::string*>(member) = *static_cast<const std::string*>(value); break;
      case FieldKind::kInt32: *static_cast<std::int32_t*>(member) = *static_cast<const std::int32_t*>(value); break;
      case FieldKind::kInt16: *static_cast<std::int16_t*>(member) = *static_cast<const std::int16_t*>(value); break;
      case FieldKind::kBoolean: *static_cast<bool*>(member) = *static_cast<const bool*>(value); break;
      default: break;
    }
  }
};

}  // namespace xml::detail
