// The display lines of many cells, kept one after another in a single buffer so that a big
// table does not hold a small allocation per line.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace table {

class LineStore {
 public:
  // Adds a line of the given display width; lines are numbered 0, 1, 2, ... in order.
  void add(std::string_view text, std::size_t width) {
    entries_.push_back({bytes_.size(), text.size(), width});
    bytes_.append(text);
  }

  std::size_t size() const { return entries_.size(); }
  std::string_view text(std::size_t line) const {
    const Entry& e = entries_[line];
    return std::string_view(bytes_).substr(e.offset, e.length);
  }
  std::size_t width(std::size_t line) const { return entries_[line].width; }

 private:
  struct Entry {
    std::size_t offset;
    std::size_t length;
    std::size_t width;
  };
  std::string bytes_;
  std::deque<Entry> entries_;  // grows without copying what it holds
};

}  // namespace table
