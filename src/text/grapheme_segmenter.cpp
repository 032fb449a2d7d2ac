#include "text/grapheme_segmenter.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "text/utf8.h"

namespace text {

struct GraphemeSegmenter::Icu {
  UBreakIterator* iterator = nullptr;
  UText utext = UTEXT_INITIALIZER;

  ~Icu() {
    if (iterator != nullptr) ubrk_close(iterator);
    utext_close(&utext);
  }
};

GraphemeSegmenter::GraphemeSegmenter() = default;
GraphemeSegmenter::~GraphemeSegmenter() = default;
GraphemeSegmenter::GraphemeSegmenter(GraphemeSegmenter&&) noexcept = default;
GraphemeSegmenter& GraphemeSegmenter::operator=(GraphemeSegmenter&&) noexcept = default;

void GraphemeSegmenter::start(std::string_view text) {
  text_ = text;
  pos_ = 0;
  if (!opened_) {
    opened_ = true;
    auto icu = std::make_unique<Icu>();
    UErrorCode status = U_ZERO_ERROR;
    icu->iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_SUCCESS(status)) icu_ = std::move(icu);
  }
  if (icu_ == nullptr) return;
  UErrorCode status = U_ZERO_ERROR;
  utext_openUTF8(&icu_->utext, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_SUCCESS(status)) ubrk_setUText(icu_->iterator, &icu_->utext, &status);
  if (U_FAILURE(status)) {
    icu_.reset();
    return;
  }
  ubrk_first(icu_->iterator);
}

std::size_t GraphemeSegmenter::next() {
  if (pos_ >= text_.size()) return npos;
  if (icu_ != nullptr) {
    const int32_t end = ubrk_next(icu_->iterator);
    pos_ = end == UBRK_DONE ? text_.size() : static_cast<std::size_t>(end);
  } else {
    // Without ICU data every code point stands alone, which still measures most text right.
    pos_ += decodeUtf8(text_, pos_).length;
  }
  return pos_;
}

}  // namespace text
