// The display lines of many cells, kept in a few large blocks so that a big table does not
// hold a small allocation per line, nor move its lines to a larger buffer as it grows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "table/block_list.h"

namespace table {

class LineStore {
 public:
  LineStore() = default;
  // Lines point into the blocks: a copy would point into the original's.
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;
  LineStore(LineStore&&) = default;
  LineStore& operator=(LineStore&&) = default;

  // Adds a line of the given display width; lines are numbered 0, 1, 2, ... in order.
  void add(std::string_view text, std::size_t width) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
      blocks_.emplace_back().reserve(std::max(kBlockSize, text.size()));
    }
    std::string& block = blocks_.back();
    const std::size_t offset = block.size();
    block.append(text);  // within the capacity: earlier lines stay where they are
    entries_.push_back({block.data() + offset, text.size(), width});
    if (text.size() > width) bytesBeyondWidth_ += text.size() - width;
  }

  // Keeps the first `count` lines (at most size()); the room of the others is taken again by
  // later lines.
  void truncate(std::size_t count) {
    if (count >= entries_.size()) return;
    for (std::size_t line = count; line < entries_.size(); ++line) {
      bytesBeyondWidth_ -= entries_[line].length - std::min(entries_[line].length, entries_[line].width);
    }
    // Later blocks hold only lines being dropped; the block of the first of them keeps the
    // lines before it.
    const char* const first = entries_[count].data;
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
      if (first >= block->data() && first <= block->data() + block->size()) {
        block->resize(static_cast<std::size_t>(first - block->data()));
        break;
      }
      block->clear();
    }
    entries_.truncate(count);
  }

  std::size_t size() const { return entries_.size(); }
  std::string_view text(std::size_t line) const { return {entries_[line].data, entries_[line].length}; }
  std::size_t width(std::size_t line) const { return entries_[line].width; }
  // What all lines take in bytes beyond their display width (wide characters, colours).
  std::size_t bytesBeyondWidth() const { return bytesBeyondWidth_; }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{64} << 10;

  struct Entry {
    const char* data;
    std::size_t length;
    std::size_t width;
  };
  std::deque<std::string> blocks_;
  BlockList<Entry> entries_;
  std::size_t bytesBeyondWidth_ = 0;
};

}  // namespace table
