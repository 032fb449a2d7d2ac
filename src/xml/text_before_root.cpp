#include "xml/text_before_root.h"

namespace xml {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void TextBeforeRootBlanker::blank(std::string& piece) {
  for (char& c : piece) {
    if (done()) return;
    step(c);
    ++offset_;
  }
}

void TextBeforeRootBlanker::step(char& c) {
  if (byteOrderMark_ && offset_ < 3 && c == kByteOrderMark[offset_]) return;
  byteOrderMark_ = false;
  switch (state_) {
    case State::kText: text(c); return;
    case State::kOpen:
      if (c == '?') {
        state_ = State::kPi;
      } else if (c == '!') {
        state_ = State::kBang;
      } else if (resume_ == State::kText) {
        state_ = State::kElement;
      } else {
        declaration(c);
      }
      return;
    case State::kBang:  // "<!-" and "<!--" begin a comment, anything else a declaration
    case State::kBangDash:
      if (c != '-') {
        declaration(c);
      } else {
        state_ = state_ == State::kBang ? State::kBangDash : State::kComment;
      }
      return;
    case State::kComment:
      if (c == '-') state_ = State::kCommentDash;
      return;
    case State::kCommentDash: state_ = c == '-' ? State::kCommentDash2 : State::kComment; return;
    case State::kCommentDash2: closeOrStay(c, '-', State::kComment); return;
    case State::kPi:
      if (c == '?') state_ = State::kPiQuestion;
      return;
    case State::kPiQuestion: closeOrStay(c, '?', State::kPi); return;
    case State::kDeclaration: declaration(c); return;
    case State::kElement: return;
  }
}

// Text between the markup: blanked where it is made of allowed characters.
void TextBeforeRootBlanker::text(char& c) {
  switch (utf8_.next(static_cast<unsigned char>(c))) {
    case Utf8Check::Verdict::kRefused: return;
    case Utf8Check::Verdict::kCutShort: c = '\xFF'; return;
    case Utf8Check::Verdict::kAllowed: break;
  }
  if (c == '<') {
    resume_ = State::kText;
    state_ = State::kOpen;
  } else if (!isSpace(c)) {
    c = ' ';
  }
}

// After the "--" that may end a comment or the "?" that may end a processing
// instruction: '>' ends it, `again` may still end it, anything else is inside.
void TextBeforeRootBlanker::closeOrStay(char c, char again, State inside) {
  if (c == '>') {
    state_ = resume_;
  } else if (c != again) {
    state_ = inside;
  }
}

// Inside "<!DOCTYPE ...>" (or another "<!" declaration): quoted strings and
// the internal subset in brackets may hold '>'; markup inside the subset
// returns here.
void TextBeforeRootBlanker::declaration(char c) {
  state_ = State::kDeclaration;
  if (quote_ != 0) {
    if (c == quote_) quote_ = 0;
  } else if (c == '"' || c == '\'') {
    quote_ = c;
  } else if (c == '[') {
    ++depth_;
  } else if (c == ']') {
    --depth_;
  } else if (c == '<' && depth_ > 0) {
    resume_ = State::kDeclaration;
    state_ = State::kOpen;
  } else if (c == '>' && depth_ <= 0) {
    depth_ = 0;
    state_ = State::kText;
  }
}

}  // namespace xml
