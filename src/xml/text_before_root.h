// Character data that stands before a document's first element, among the
// markup allowed there (the XML declaration, comments, processing
// instructions, a document type declaration), is not XML; some documents are
// read as if it were not there. A TextBeforeRoot blanker turns every byte of
// such text into a space, line ends excepted, so that a strict reader passes
// over it and still counts lines as in the original. The text must still be
// made of characters that XML allows: a byte where it stops being that (a
// control character, a byte that is not UTF-8, U+FFFE or U+FFFF) is not
// blanked, so that the reader refuses it as it would anywhere else; where a
// character is cut short by a byte that would pass on its own, that byte
// becomes 0xFF, which the reader refuses as well. A byte order mark at the
// start is kept. Everything from the first element's start tag on is left
// as it is.
#pragma once

#include <cstddef>
#include <string>

#include "xml/utf8_check.h"

namespace xml {

// Which documents a Reader reads.
enum class TextBeforeRoot {
  kRefused,     // well-formed XML only: such text is a syntax error
  kPassedOver,  // such text is ignored
};

class TextBeforeRootBlanker {
 public:
  // Blanks the text in `piece`, the next piece of the document, in place.
  void blank(std::string& piece);
  // The first element has begun: nothing more would change.
  bool done() const { return state_ == State::kElement; }

 private:
  enum class State {
    kText,          // between the markup
    kOpen,          // after "<"
    kBang,          // after "<!"
    kBangDash,      // after "<!-"
    kComment,       // inside "<!--"
    kCommentDash,   // after "-" in a comment
    kCommentDash2,  // after "--" in a comment
    kPi,            // inside "<?", the XML declaration included
    kPiQuestion,    // after "?" in a processing instruction
    kDeclaration,   // inside "<!DOCTYPE" (or another "<!"), its internal subset included
    kElement,       // the first element has begun
  };

  void step(char& c);
  void text(char& c);
  void closeOrStay(char c, char again, State inside);
  void declaration(char c);

  State state_ = State::kText;
  // Where the markup begun by the last "<" returns to: the text, or the
  // declaration whose internal subset holds it.
  State resume_ = State::kText;
  char quote_ = 0;             // the open quote in a declaration, if any
  int depth_ = 0;              // open "[" in a declaration
  std::size_t offset_ = 0;     // bytes looked at so far
  bool byteOrderMark_ = true;  // the bytes so far begin a byte order mark
  Utf8Check utf8_;             // the character the text is in the middle of
};

}  // namespace xml
