/*
 * Splits UTF-8 text into extended grapheme clusters with an ICU character break iterator, or one
 * code point per cluster when ICU is missing or fails. start() opens the iterator on its first
 * call and rebinds it to each text through a UText. next() then returns increasing cluster end
 * offsets until npos.
 */
#include "text/grapheme_segmenter.h"

#include "base/utf8.h"
#include "text/icu_api.h"

namespace text {

struct GraphemeSegmenter::Icu {
  const IcuApi& api;
  UBreakIterator* iterator = nullptr;
  UText utext = UTEXT_INITIALIZER;

  explicit Icu(const IcuApi& loaded) : api(loaded) {}
  ~Icu() {
    if (iterator != nullptr) api.brkClose(iterator);
    api.textClose(&utext);
  }
};

GraphemeSegmenter::GraphemeSegmenter() = default;
GraphemeSegmenter::~GraphemeSegmenter() = default;
GraphemeSegmenter::GraphemeSegmenter(GraphemeSegmenter&&) noexcept = default;
GraphemeSegmenter& GraphemeSegmenter::operator=(GraphemeSegmenter&&) noexcept = default;

void GraphemeSegmenter::start(std::string_view text) {
  text_ = text;
  pos_ = 0;
  // opened_ is set before the attempt, so a failed load or open is never retried for later texts.
  if (!opened_) {
    opened_ = true;
    if (const IcuApi* api = icuApi()) {
      auto icu = std::make_unique<Icu>(*api);
      UErrorCode status = U_ZERO_ERROR;
      icu->iterator = api->brkOpen(UBRK_CHARACTER, "", nullptr, 0, &status);
      if (U_SUCCESS(status)) icu_ = std::move(icu);
    }
  }
  if (icu_ == nullptr) return;
  UErrorCode status = U_ZERO_ERROR;
  const IcuApi& api = icu_->api;
  api.textOpenUtf8(&icu_->utext, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_SUCCESS(status)) api.brkSetUText(icu_->iterator, &icu_->utext, &status);
  if (U_FAILURE(status)) {
    // Dropping icu_ after a failed rebind leaves this and every later text to the code-point
    // fallback.
    icu_.reset();
    return;
  }
  api.brkFirst(icu_->iterator);
}

std::size_t GraphemeSegmenter::next() {
  if (pos_ >= text_.size()) return npos;
  if (icu_ != nullptr) {
    const int32_t end = icu_->api.brkNext(icu_->iterator);
    pos_ = end == UBRK_DONE ? text_.size() : static_cast<std::size_t>(end);
  } else {
    // Without ICU every code point stands alone, which still measures most text right.
    pos_ += base::decodeUtf8(text_, pos_).length;
  }
  return pos_;
}

}  // namespace text
