// Which of a record's scalar fields (texts, integers and booleans, read from
// child elements or attributes) a document carried, empty or not. A record
// that holds one names it to its schema with Schema::presence(); the decoder
// then marks each such field it meets, and Schema::carried() answers for a
// member. It lives in the record, so telling "left out" from "empty" costs
// no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace xml {

class Presence {
 public:
  // Fields past this many in one schema are never marked.
  static constexpr std::size_t kCapacity = 64;

  bool has(std::size_t field) const { return field < kCapacity && ((bits_ >> field) & 1U) != 0; }
  void mark(std::size_t field) {
    if (field < kCapacity) bits_ |= std::uint64_t{1} << field;
  }
  bool operator==(const Presence&) const = default;

 private:
  std::uint64_t bits_ = 0;
};

}  // namespace xml
