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
    case State::kText:
      if (c == '<') {
        state_ = State::kOpen;
      } else if (!isSpace(c)) {
        c = ' ';
      }
      return;
    case State::kOpen:
      if (c == '?') {
        resume_ = State::kText;
        state_ = State::kPi;
      } else if (c == '!') {
        state_ = State::kBang;
      } else {
        state_ = State::kElement;
      }
      return;
    case State::kBang:
      state_ = c == '-' ? State::kBangDash : State::kDeclaration;
      if (state_ == State::kDeclaration) step(c);
      return;
    case State::kBangDash:
      if (c == '-') {
        resume_ = State::kText;
        state_ = State::kComment;
      } else {
        state_ = State::kDeclaration;
        step(c);
      }
      return;
    case State::kComment:
      if (c == '-') state_ = State::kCommentDash;
      return;
    case State::kCommentDash:
      state_ = c == '-' ? State::kCommentDash2 : State::kComment;
      return;
    case State::kCommentDash2:
      if (c == '>') {
        state_ = resume_;
      } else if (c != '-') {
        state_ = State::kComment;
      }
      return;
    case State::kPi:
      if (c == '?') state_ = State::kPiQuestion;
      return;
    case State::kPiQuestion:
      if (c == '>') {
        state_ = resume_;
      } else if (c != '?') {
        state_ = State::kPi;
      }
      return;
    case State::kDeclaration:
      if (quote_ != 0) {
        if (c == quote_) quote_ = 0;
      } else if (c == '"' || c == '\'') {
        quote_ = c;
      } else if (c == '[') {
        ++depth_;
      } else if (c == ']') {
        --depth_;
      } else if (c == '<' && depth_ > 0) {
        state_ = State::kSubsetOpen;
      } else if (c == '>' && depth_ <= 0) {
        depth_ = 0;
        state_ = State::kText;
      }
      return;
    case State::kSubsetOpen:
      if (c == '?') {
        resume_ = State::kDeclaration;
        state_ = State::kPi;
      } else {
        state_ = c == '!' ? State::kSubsetBang : State::kDeclaration;
        if (state_ == State::kDeclaration) step(c);
      }
      return;
    case State::kSubsetBang:
      state_ = c == '-' ? State::kSubsetBangDash : State::kDeclaration;
      if (state_ == State::kDeclaration) step(c);
      return;
    case State::kSubsetBangDash:
      if (c == '-') {
        resume_ = State::kDeclaration;
        state_ = State::kComment;
      } else {
        state_ = State::kDeclaration;
        step(c);
      }
      return;
    case State::kElement:
      return;
  }
}

}  // namespace xml
