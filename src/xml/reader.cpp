#include "xml/reader.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/ascii.h"

namespace xml {

std::string_view localName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

namespace {

constexpr std::string_view kPredefined[] = {"amp", "lt", "gt", "apos", "quot"};

// The first entity reference in `raw` that is neither predefined nor a
// character reference, as "&name;", or empty when there is none.
std::string_view undeclaredReference(std::string_view raw) {
  for (std::size_t amp = raw.find('&'); amp != std::string_view::npos; amp = raw.find('&', amp + 1)) {
    const std::size_t semicolon = raw.find(';', amp);
    if (semicolon == std::string_view::npos) break;
    const std::string_view name = raw.substr(amp + 1, semicolon - amp - 1);
    if (!name.empty() && name.front() == '#') continue;
    if (std::find(std::begin(kPredefined), std::end(kPredefined), name) != std::end(kPredefined)) continue;
    return raw.substr(amp, semicolon - amp + 1);
  }
  return {};
}

// expat reads UTF-16 when the first two bytes say so (a byte order mark or a
// NUL byte), whatever encoding it was told to use.
bool startsAsUtf16(std::string_view body) {
  if (body.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(body[0]);
  const auto b1 = static_cast<unsigned char>(body[1]);
  return b0 == 0 || b1 == 0 || (b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE);
}

struct ParserFree {
  void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

}  // namespace

// One reading of one document: owns the expat parser and the stack of open
// element names (kept to name both tags of a mismatch).
class Reader::Reading {
 public:
  Reading(Handler& handler, TextBeforeRoot textBeforeRoot)
      : handler_(handler), blankTextBeforeRoot_(textBeforeRoot == TextBeforeRoot::kPassedOver) {
    // The encoding is fixed: a declared one never switches the decoding.
    parser_.reset(XML_ParserCreate("UTF-8"));
    if (!parser_) {
      stopWith(base::Error{"XML reader: out of memory"});
      return;
    }
    XML_Parser p = parser_.get();
    XML_SetUserData(p, this);
    XML_SetXmlDeclHandler(p, guarded<onDeclaration, const XML_Char*, const XML_Char*, int>);
    XML_SetElementHandler(p, guarded<onStart, const XML_Char*, const XML_Char**>, guarded<onEnd, const XML_Char*>);
    XML_SetCharacterDataHandler(p, guarded<onCharacters, const XML_Char*, int>);
    // A default handler keeps expat from expanding entities declared in the
    // document; their references then arrive at the skipped-entity handler.
    XML_SetDefaultHandler(p, onOther);
    XML_SetSkippedEntityHandler(p, guarded<onSkippedEntity, const XML_Char*, int>);
    XML_SetExternalEntityRefHandler(p, onExternalEntity);
  }

  void feed(std::string_view data) {
    if (stopped_) return;
    if (!encodingChecked_) {
      // The first two bytes as they came decide: wait for them.
      head_.append(data.substr(0, 2 - head_.size()));
      if (head_.size() >= 2 && !checkEncoding(head_)) return;
    }
    std::string blanked;
    if (blankTextBeforeRoot_ && !blanker_.done()) {
      blanked.assign(data);
      blanker_.blank(blanked);
      data = blanked;
    }
    if (!encodingChecked_) {
      pending_.append(data);
      return;
    }
    // expat copies what it is given into a buffer of its own: pieces of
    // kChunk keep that buffer small and warm instead of as large as a whole
    // body. An unfinished token (a huge comment, attribute value or stray
    // text, or just a tag cut by the end of a piece) is read again from its
    // start with the next input; so a piece is never smaller than what expat
    // holds unread, and smaller input waits in pending_ until there is that
    // much. The re-reading then adds up to a few times the input, never its
    // square, however the pieces arrive.
    while (!data.empty() && !stopped_) {
      if (pending_.empty() && data.size() >= unread_) {
        const std::string_view piece = data.substr(0, std::max(kChunk, unread_));
        data.remove_prefix(piece.size());
        parse(piece, false);
        continue;
      }
      const std::size_t take = std::min(data.size(), unread_ - pending_.size());
      pending_.append(data.substr(0, take));
      data.remove_prefix(take);
      if (pending_.size() < unread_) return;
      const std::string piece = std::move(pending_);
      pending_.clear();
      parse(piece, false);
    }
  }

  base::Status finish() {
    if (!encodingChecked_ && !checkEncoding(head_)) return error_;
    if (!stopped_) parse(pending_, true);
    pending_.clear();
    if (error_) return error_;
    if (finished_) return std::nullopt;
    return expatFailure();
  }

 private:
  static constexpr std::size_t kChunk = std::size_t{64} << 10;
  static constexpr std::size_t kMaxPiece = std::size_t{1} << 30;  // XML_Parse takes an int

  static Reading& self(void* userData) { return *static_cast<Reading*>(userData); }

  // A handler as expat calls it: no exception may cross expat's C frames, so
  // memory running out stops the parser and is thrown again once XML_Parse
  // has returned.
  template <auto handler, class... Args>
  static void XMLCALL guarded(void* userData, Args... args) {
    try {
      handler(userData, args...);
    } catch (const std::bad_alloc&) {
      Reading& r = self(userData);
      r.outOfMemory_ = true;
      r.stopped_ = true;
      XML_StopParser(r.parser_.get(), XML_FALSE);
    }
  }

  // expat reads UTF-16 when the first two bytes say so, whatever encoding it
  // was told to use: such a document is refused before expat sees it.
  bool checkEncoding(std::string_view start) {
    encodingChecked_ = true;
    if (!startsAsUtf16(start)) return true;
    stopWith(base::Error{"XML syntax error on line 1: unsupported encoding \"UTF-16\""});
    return false;
  }

  void parse(std::string_view piece, bool last) {
    if (piece.size() > kMaxPiece) {
      parse(piece.substr(0, kMaxPiece), false);
      if (stopped_) return;
      piece.remove_prefix(kMaxPiece);
    }
    const XML_Status status =
        XML_Parse(parser_.get(), piece.data(), static_cast<int>(piece.size()), last ? XML_TRUE : XML_FALSE);
    // Memory that ran out, in expat or in a handler, ends the run like
    // anywhere else, past expat's C frames.
    if (outOfMemory_ || (status == XML_STATUS_ERROR && XML_GetErrorCode(parser_.get()) == XML_ERROR_NO_MEMORY)) {
      throw std::bad_alloc();
    }
    fed_ += piece.size();
    // Between calls expat's position is the start of the token it has not
    // finished: everything from there on is read again.
    const XML_Index position = XML_GetCurrentByteIndex(parser_.get());
    unread_ = position < 0 ? fed_ : fed_ - std::min(fed_, static_cast<std::size_t>(position));
    // An error of expat's own ends the reading; its message is made at the end.
    if (status == XML_STATUS_ERROR) stopped_ = true;
  }

  static void XMLCALL onDeclaration(void* userData, const XML_Char* version, const XML_Char* encoding, int) {
    Reading& r = self(userData);
    if (version != nullptr && std::string_view(version) != "1.0") {
      r.fail(std::string("unsupported version \"") + version + "\"");
    } else if (encoding != nullptr && !base::equalsIgnoringCase(encoding, "UTF-8")) {
      r.fail(std::string("unsupported encoding \"") + encoding + "\"");
    }
  }

  static void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    Reading& r = self(userData);
    if (r.stopped_) return;
    if (r.starts_.size() == kMaxDepth) {
      return r.fail("document nested too deeply (more than " + std::to_string(kMaxDepth) + " levels)");
    }
    if (attributes[0] != nullptr) {
      // expat expands declared entities in attribute values and drops
      // unknown ones behind an external document type: check the raw tag.
      const std::string_view bad = undeclaredReference(r.currentEvent());
      if (!bad.empty()) return r.fail("undefined entity " + std::string(bad));
    }
    const std::string_view qualified(name);
    r.starts_.push_back(r.names_.size());
    r.names_.append(qualified);
    r.started_ = true;
    r.stopOnFailure(r.handler_.startElement(localName(qualified), Attributes(attributes)));
  }

  static void XMLCALL onEnd(void* userData, const XML_Char*) {
    Reading& r = self(userData);
    if (r.stopped_) return;
    r.names_.resize(r.starts_.back());
    r.starts_.pop_back();
    r.stopOnFailure(r.handler_.endElement());
    if (!r.stopped_ && r.starts_.empty()) {
      r.finished_ = true;
      r.stopped_ = true;
      XML_StopParser(r.parser_.get(), XML_TRUE);
    }
  }

  static void XMLCALL onCharacters(void* userData, const XML_Char* text, int length) {
    Reading& r = self(userData);
    if (!r.stopped_) r.handler_.characters(std::string_view(text, static_cast<std::size_t>(length)));
  }

  static void XMLCALL onOther(void*, const XML_Char*, int) {}

  static void XMLCALL onSkippedEntity(void* userData, const XML_Char* name, int isParameterEntity) {
    self(userData).fail(std::string("undefined entity ") + (isParameterEntity ? "%" : "&") + name + ";");
  }

  static int XMLCALL onExternalEntity(XML_Parser p, const XML_Char*, const XML_Char*, const XML_Char*,
                                      const XML_Char*) {
    Reading& r = self(XML_GetUserData(p));
    const std::string_view at = r.rest();
    try {
      r.fail("undefined entity " + std::string(at.substr(0, at.find(';') + 1)));
    } catch (const std::bad_alloc&) {
      r.outOfMemory_ = true;
      r.stopped_ = true;
    }
    return XML_STATUS_ERROR;
  }

  // The input from the position expat reports (the current event, or where
  // it found an error) to the end of what it holds. expat keeps the whole
  // token being read, so this begins with all of the current event.
  std::string_view rest() const {
    int offset = 0;
    int size = 0;
    const char* buffer = XML_GetInputContext(parser_.get(), &offset, &size);
    if (buffer == nullptr || offset < 0 || size < offset) return {};
    return std::string_view(buffer + offset, static_cast<std::size_t>(size - offset));
  }

  // The raw bytes of the event being reported.
  std::string_view currentEvent() const {
    const int count = XML_GetCurrentByteCount(parser_.get());
    return rest().substr(0, static_cast<std::size_t>(std::max(count, 0)));
  }

  std::string syntaxError(std::string_view reason) const {
    std::string message = "XML syntax error on line ";
    message += std::to_string(XML_GetCurrentLineNumber(parser_.get()));
    message += ": ";
    message += reason;
    return message;
  }

  void fail(const std::string& reason) { stopWith(base::Error{syntaxError(reason)}); }

  void stopOnFailure(base::Status status) {
    if (status) stopWith(std::move(*status));
  }

  void stopWith(base::Error error) {
    if (stopped_) return;
    error_ = std::move(error);
    stopped_ = true;
    if (parser_) XML_StopParser(parser_.get(), XML_FALSE);
  }

  // The message for an error that expat found itself.
  base::Error expatFailure() const {
    const XML_Error code = XML_GetErrorCode(parser_.get());
    switch (code) {
      case XML_ERROR_NO_ELEMENTS:
        if (!started_) return base::Error{"EOF"};
        return base::Error{syntaxError("unexpected EOF")};
      case XML_ERROR_NONE:  // input used up with the first element still open
      case XML_ERROR_UNCLOSED_TOKEN:
      case XML_ERROR_PARTIAL_CHAR:
      case XML_ERROR_UNCLOSED_CDATA_SECTION: return base::Error{syntaxError("unexpected EOF")};
      case XML_ERROR_TAG_MISMATCH: {
        // The error position is at the end tag's name, just after "</".
        std::string_view closing = rest();
        closing = closing.substr(0, closing.find_first_of(" \t\r\n>"));
        const std::string_view open = std::string_view(names_).substr(starts_.empty() ? 0 : starts_.back());
        return base::Error{
            syntaxError("element <" + std::string(open) + "> closed by </" + std::string(closing) + ">")};
      }
      case XML_ERROR_UNDEFINED_ENTITY: {
        // The position is at the reference or at the start tag holding it;
        // references before it in that tag are valid ones.
        const std::string_view bad = undeclaredReference(rest());
        if (bad.empty()) break;
        return base::Error{syntaxError("undefined entity " + std::string(bad))};
      }
      default: break;
    }
    const XML_LChar* text = XML_ErrorString(code);
    return base::Error{syntaxError(text != nullptr ? text : "unknown error")};
  }

  Handler& handler_;
  const bool blankTextBeforeRoot_;
  TextBeforeRootBlanker blanker_;
  std::unique_ptr<XML_ParserStruct, ParserFree> parser_;
  std::string head_;                 // the document's first two bytes, as they came
  std::string pending_;              // input not yet given to expat
  std::size_t fed_ = 0;              // bytes given to expat so far
  std::size_t unread_ = 0;           // of those, what expat will read again
  std::string names_;                // open element names, end to end
  std::vector<std::size_t> starts_;  // where each open name begins in names_
  base::Status error_;
  bool encodingChecked_ = false;  // the first two bytes have been looked at
  bool started_ = false;          // the first element has begun
  bool finished_ = false;         // the first element has ended
  bool stopped_ = false;          // no further input is read, no further events are reported
  bool outOfMemory_ = false;      // a handler ran out of memory
};

Reader::Reader(Handler& handler, TextBeforeRoot textBeforeRoot)
    : reading_(std::make_unique<Reading>(handler, textBeforeRoot)) {}
Reader::~Reader() = default;
void Reader::feed(std::string_view piece) { reading_->feed(piece); }
base::Status Reader::finish() { return reading_->finish(); }

base::Status read(std::string_view body, Handler& handler, TextBeforeRoot textBeforeRoot) {
  Reader reader(handler, textBeforeRoot);
  reader.feed(body);
  return reader.finish();
}

std::string expatVersion() {
  const XML_Expat_Version version = XML_ExpatVersionInfo();
  return "expat " + std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.micro);
}

}  // namespace xml
