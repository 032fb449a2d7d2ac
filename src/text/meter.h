// Measures many texts with one grapheme segmenter: what a table or a formatter keeps around.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/grapheme_segmenter.h"
#include "text/width.h"

namespace text {

class Meter {
 public:
  explicit Meter(WidthMode mode) : mode_(mode) {}

  WidthMode mode() const { return mode_; }

  // Same result as displayWidth(text, mode()).
  std::size_t width(std::string_view text);

 private:
  std::size_t clusterWidths(std::string_view text);

  WidthMode mode_;
  GraphemeSegmenter segmenter_;
  std::string withoutColour_;
  std::string wellFormed_;
};

}  // namespace text
