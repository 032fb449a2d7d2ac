// A list that only grows, kept in blocks that double in size: appending never moves what it
// holds, and a list of a million entries is some twenty allocations rather than the many
// thousands of small blocks a deque takes (and frees again, one by one, at the end).
#pragma once

#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace table {

template <class T>
class BlockList {
  static_assert(std::is_trivially_destructible_v<T>, "entries are never destroyed one by one");

 public:
  BlockList() = default;
  BlockList(BlockList&&) noexcept = default;
  BlockList& operator=(BlockList&&) noexcept = default;

  void push_back(const T& value) {
    const Place place = placeOf(size_);
    if (place.block == blocks_.size()) {
      // Raw room: a block's entries are made as they are appended, so its untouched end costs
      // nothing.
      blocks_.emplace_back(static_cast<T*>(::operator new(sizeof(T) * (kFirst << place.block))));
    }
    new (blocks_[place.block].get() + place.offset) T(value);
    ++size_;
  }

  // Keeps the first `count` entries (at most size()); the room of the others is filled again
  // by later appends.
  void truncate(std::size_t count) {
    if (count < size_) size_ = count;
  }

  std::size_t size() const { return size_; }
  T& operator[](std::size_t index) { return at(index); }
  const T& operator[](std::size_t index) const { return at(index); }

 private:
  static constexpr std::size_t kFirstBits = 6;
  static constexpr std::size_t kFirst = std::size_t{1} << kFirstBits;  // entries in block 0

  struct Place {
    std::size_t block;
    std::size_t offset;
  };
  // Block k holds kFirst << k entries, those from kFirst * (2^k - 1) on.
  static Place placeOf(std::size_t index) {
    const std::size_t shifted = index + kFirst;
    const std::size_t block = static_cast<std::size_t>(std::bit_width(shifted)) - 1 - kFirstBits;
    return {block, shifted - (kFirst << block)};
  }
  T& at(std::size_t index) const {
    const Place place = placeOf(index);
    return blocks_[place.block][place.offset];
  }

  struct Release {
    void operator()(T* block) const { ::operator delete(block); }
  };
  std::vector<std::unique_ptr<T[], Release>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace table
