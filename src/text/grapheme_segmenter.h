// Extended grapheme clusters (Unicode text segmentation) of UTF-8 text.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace text {

// Owns one break iterator, opened on first use and reused for every text after that.
// Not thread-safe: give each thread its own segmenter.
class GraphemeSegmenter {
 public:
  GraphemeSegmenter();
  ~GraphemeSegmenter();
  GraphemeSegmenter(GraphemeSegmenter&&) noexcept;
  GraphemeSegmenter& operator=(GraphemeSegmenter&&) noexcept;
  GraphemeSegmenter(const GraphemeSegmenter&) = delete;
  GraphemeSegmenter& operator=(const GraphemeSegmenter&) = delete;

  // Starts on `text`, which must be well-formed UTF-8 and stay alive while next() is called.
  void start(std::string_view text);

  // Byte offset where the next cluster ends, or npos after the last one.
  std::size_t next();

  static constexpr std::size_t npos = std::string_view::npos;

 private:
  struct Icu;
  std::unique_ptr<Icu> icu_;  // null when the break iterator could not be opened
  bool opened_ = false;
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace text
