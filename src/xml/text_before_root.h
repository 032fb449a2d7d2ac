// Character data that stands before a document's first element, among the
// markup allowed there (the XML declaration, comments, processing
// instructions, a document type declaration), is not XML; some documents are
// read as if it were not there. A TextBeforeRoot blanker turns every byte of
// such text into a space, line ends excepted, so that a strict reader passes
// over it and still counts lines as in the original. A byte order mark at the
// start is kept. Everything from the first element's start tag on is left
// as it is.
#pragma once

#include <cstddef>
#include <string>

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
  void closeOrStay(char c, char again, State inside);
  void declaration(char c);

  State state_ = State::kText;
  // Where the markup begun by the last "<" returns to: the text, or the
  // declaration whose internal subset holds it.
  State resume_ = State::kText;
  char quote_ = 0;               // the open quote in a declaration, if any
  int depth_ = 0;                // open "[" in a declaration
  std::size_t offset_ = 0;       // bytes looked at so far
  bool byteOrderMark_ = true;    // the bytes so far begin a byte order mark
};

}  // namespace xml
