#include "xml/reader.h"

#include <expat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace xml {

std::string_view localName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

namespace {

constexpr std::string_view kPredefined[] = {"amp", "lt", "gt", "apos", "quot"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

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

// One reading of one document: owns the expat parser and the stack of open
// element names (kept to name both tags of a mismatch).
class Reading {
 public:
  Reading(std::string_view body, Handler& handler) : body_(body), handler_(handler) {}

  base::Status run() {
    if (startsAsUtf16(body_)) return base::Error{"XML syntax error on line 1: unsupported encoding \"UTF-16\""};
    // The encoding is fixed: a declared one never switches the decoding.
    parser_.reset(XML_ParserCreate("UTF-8"));
    if (!parser_) return base::Error{"XML reader: out of memory"};
    XML_Parser p = parser_.get();
    XML_SetUserData(p, this);
    XML_SetXmlDeclHandler(p, onDeclaration);
    XML_SetElementHandler(p, onStart, onEnd);
    XML_SetCharacterDataHandler(p, onCharacters);
    // A default handler keeps expat from expanding entities declared in the
    // document; their references then arrive at the skipped-entity handler.
    XML_SetDefaultHandler(p, onOther);
    XML_SetSkippedEntityHandler(p, onSkippedEntity);
    XML_SetExternalEntityRefHandler(p, onExternalEntity);

    // expat copies what it is given into a buffer of its own: small pieces
    // keep that buffer small and warm instead of as large as the body. A
    // token longer than a piece (a huge comment, attribute value or stray
    // text) is scanned again from its start with every new piece, so while a
    // piece brings no event at all the next one is twice as large: the
    // rescans then add up to a few times the token, not its square.
    constexpr std::size_t kChunk = std::size_t{64} << 10;
    constexpr std::size_t kMaxChunk = std::size_t{1} << 30;  // XML_Parse takes an int
    std::size_t chunk = kChunk;
    std::size_t offset = 0;
    XML_Status status = XML_STATUS_OK;
    do {
      const std::size_t size = std::min(chunk, body_.size() - offset);
      const bool last = offset + size == body_.size();
      const std::size_t eventsBefore = events_;
      status = XML_Parse(p, body_.data() + offset, static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
      offset += size;
      chunk = events_ == eventsBefore ? std::min(chunk * 2, kMaxChunk) : kChunk;
    } while (status == XML_STATUS_OK && offset < body_.size());

    if (error_) return error_;
    if (finished_) return std::nullopt;
    return expatFailure();
  }

 private:
  static Reading& self(void* userData) { return *static_cast<Reading*>(userData); }

  static void XMLCALL onDeclaration(void* userData, const XML_Char* version, const XML_Char* encoding, int) {
    Reading& r = self(userData);
    ++r.events_;
    if (version != nullptr && std::string_view(version) != "1.0") {
      r.fail(std::string("unsupported version \"") + version + "\"");
    } else if (encoding != nullptr && !equalsIgnoringCase(encoding, "UTF-8")) {
      r.fail(std::string("unsupported encoding \"") + encoding + "\"");
    }
  }

  static void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    Reading& r = self(userData);
    ++r.events_;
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
    r.stopOnFailure(r.handler_.startElement(localName(qualified), Attributes(attributes), r.currentOffset()));
  }

  static void XMLCALL onEnd(void* userData, const XML_Char*) {
    Reading& r = self(userData);
    ++r.events_;
    if (r.stopped_) return;
    r.names_.resize(r.starts_.back());
    r.starts_.pop_back();
    const std::string_view tag = r.currentEvent();
    r.stopOnFailure(r.handler_.endElement(static_cast<std::size_t>(tag.data() - r.body_.data()) + tag.size()));
    if (!r.stopped_ && r.starts_.empty()) {
      r.finished_ = true;
      r.stopped_ = true;
      XML_StopParser(r.parser_.get(), XML_TRUE);
    }
  }

  static void XMLCALL onCharacters(void* userData, const XML_Char* text, int length) {
    Reading& r = self(userData);
    ++r.events_;
    if (!r.stopped_) r.handler_.characters(std::string_view(text, static_cast<std::size_t>(length)));
  }

  static void XMLCALL onOther(void* userData, const XML_Char*, int) { ++self(userData).events_; }

  static void XMLCALL onSkippedEntity(void* userData, const XML_Char* name, int isParameterEntity) {
    self(userData).fail(std::string("undefined entity ") + (isParameterEntity ? "%" : "&") + name + ";");
  }

  static int XMLCALL onExternalEntity(XML_Parser p, const XML_Char*, const XML_Char*, const XML_Char*,
                                      const XML_Char*) {
    Reading& r = self(XML_GetUserData(p));
    const std::string_view at = r.body_.substr(r.currentOffset());
    r.fail("undefined entity " + std::string(at.substr(0, at.find(';') + 1)));
    return XML_STATUS_ERROR;
  }

  std::size_t currentOffset() const {
    const XML_Index index = XML_GetCurrentByteIndex(parser_.get());
    return index < 0 ? body_.size() : std::min(static_cast<std::size_t>(index), body_.size());
  }

  // The raw bytes of the event being reported.
  std::string_view currentEvent() const {
    const int count = XML_GetCurrentByteCount(parser_.get());
    return body_.substr(currentOffset(), static_cast<std::size_t>(std::max(count, 0)));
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
    XML_StopParser(parser_.get(), XML_FALSE);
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
      case XML_ERROR_UNCLOSED_CDATA_SECTION:
        return base::Error{syntaxError("unexpected EOF")};
      case XML_ERROR_TAG_MISMATCH: {
        // The error position is at the end tag's name, just after "</".
        std::string_view closing = body_.substr(currentOffset());
        closing = closing.substr(0, closing.find_first_of(" \t\r\n>"));
        const std::string_view open = std::string_view(names_).substr(starts_.empty() ? 0 : starts_.back());
        return base::Error{syntaxError("element <" + std::string(open) + "> closed by </" +
                                       std::string(closing) + ">")};
      }
      case XML_ERROR_UNDEFINED_ENTITY: {
        // The position is at the reference or at the start tag holding it;
        // references before it in that tag are valid ones.
        const std::string_view bad = undeclaredReference(body_.substr(currentOffset()));
        if (bad.empty()) break;
        return base::Error{syntaxError("undefined entity " + std::string(bad))};
      }
      default:
        break;
    }
    const XML_LChar* text = XML_ErrorString(code);
    return base::Error{syntaxError(text != nullptr ? text : "unknown error")};
  }

  std::string_view body_;
  Handler& handler_;
  std::unique_ptr<XML_ParserStruct, ParserFree> parser_;
  std::string names_;               // open element names, end to end
  std::vector<std::size_t> starts_;  // where each open name begins in names_
  base::Status error_;
  bool started_ = false;   // the first element has begun
  bool finished_ = false;  // the first element has ended
  bool stopped_ = false;   // no further events are reported
  std::size_t events_ = 0;  // calls from expat so far, to see a piece bring none
};

}  // namespace

base::Status read(std::string_view body, Handler& handler) { return Reading(body, handler).run(); }

}  // namespace xml
