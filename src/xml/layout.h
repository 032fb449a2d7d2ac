// The type-erased description of a record that the decoder works from: which
// child elements and attributes fill which fields, and how. Built by
// xml::Schema<T>, which ties each field kind to its member type.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  // The nested record's layout (records and record lists only). `owner`
  // keeps it alive, except for a layout that refers to itself.
  const Layout* nested = nullptr;
  std::shared_ptr<const Layout> owner;
  // Streamed records only: called with the record at its element's end tag.
  std::function<void(void*)> finish;
};

struct Layout {
  std::vector<Field> elements;
  std::vector<Field> attributes;

  const Field* element(std::string_view name) const { return find(elements, name); }
  const Field* attribute(std::string_view name) const { return find(attributes, name); }

 private:
  static const Field* find(const std::vector<Field>& fields, std::string_view name) {
    for (const Field& field : fields) {
      if (field.name == name) return &field;
    }
    return nullptr;
  }
};

}  // namespace xml::detail
