#include "xml/reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xml {
namespace {

// Writes the events as text: "<name a=v>", "[text]" per piece of character
// data (adjacent pieces joined), "</>". An element named "fail" is refused.
class Recorder final : public Handler {
 public:
  base::Status startElement(std::string_view name, const Attributes& attributes) override {
    ++starts;
    if (name == "fail") return base::Error{"refused by handler"};
    closeText();
    log += "<" + std::string(name);
    attributes.forEach([&](const Attribute& a) { log += " " + std::string(a.name) + "=" + std::string(a.value); });
    log += ">";
    return std::nullopt;
  }
  void characters(std::string_view text) override {
    if (!inText_) log += "[";
    inText_ = true;
    log += text;
  }
  base::Status endElement() override {
    closeText();
    log += "</>";
    return std::nullopt;
  }

  std::string log;
  int starts = 0;

 private:
  void closeText() {
    if (inText_) log += "]";
    inText_ = false;
  }
  bool inText_ = false;
};

std::string outcome(const Recorder& recorder, const base::Status& status) {
  return status ? "error: " + status->message : recorder.log;
}

// The events, or "error: " and the message, of `body` read whole; the same
// document fed in pieces of every size from 1 to 9 bytes must give the same.
std::string readAll(std::string_view body, TextBeforeRoot textBeforeRoot = TextBeforeRoot::kRefused) {
  Recorder whole;
  const std::string result = outcome(whole, read(body, whole, textBeforeRoot));
  for (std::size_t size = 1; size <= 9; ++size) {
    Recorder recorder;
    Reader reader(recorder, textBeforeRoot);
    for (std::size_t at = 0; at < body.size(); at += size) reader.feed(body.substr(at, size));
    EXPECT_EQ(outcome(recorder, reader.finish()), result) << "pieces of " << size << " bytes: " << body;
  }
  return result;
}

const char kXhtmlDoctype[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";

struct Case {
  std::string body;
  std::string want;
};

TEST(XmlReaderTest, Events) {
  const Case cases[] = {
      {"<a/>", "<a></>"},
      // Everything before the first element is passed over.
      {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<!-- note -->\n<?pi data?>\n"
       "<!DOCTYPE a>\n<a>x</a>",
       "<a>[x]</>"},
      {std::string(kXhtmlDoctype) + "<html/>", "<html></>"},
      {"\xEF\xBB\xBF<a/>", "<a></>"},  // byte order mark
      {"<?xml version='1.0' encoding='Utf-8'?><a></a >", "<a></>"},
      // Names are reported without prefix; undeclared prefixes are fine.
      {"<x:a xmlns:x=\"urn:x\" xmlns=\"urn:d\"><b/><y:c z:id=\"1\" name=\"n\"/></x:a>",
       "<a x=urn:x xmlns=urn:d><b></><c id=1 name=n></></>"},
      {"<a:b:c/>", "<c></>"},
      // Text: references resolved, CDATA kept, comments and PIs dropped,
      // line ends normalised, nothing trimmed.
      {"<a> x &amp;&lt;&gt;&apos;&quot; &#65;&#x42;&#x20AC; </a>", "<a>[ x &<>'\" AB\xE2\x82\xAC ]</>"},
      {"<a>1<![CDATA[<b>&amp;]]>2<!-- c -->3<?p i?>4</a>", "<a>[1<b>&amp;234]</>"},
      {"<a>\r\nx\ry\n</a>", "<a>[\nx\ny\n]</>"},
      {"<a v=\"1&amp;&#50;&lt;\"/>", "<a v=1&2<></>"},
      {"<a v=\"1\"><![CDATA[&nbsp;]]></a>", "<a v=1>[&nbsp;]</>"},
      // Reading ends at the first element's end tag.
      {"<a/>trailing <junk & <<", "<a></>"},
      {"<a></a><b/>", "<a></>"},
      {"<a/><?xml version=\"1.1\"?>", "<a></>"},
      {"<a/>\xFF\xFE", "<a></>"},
  };
  for (const Case& c : cases) EXPECT_EQ(readAll(c.body), c.want) << c.body;
}

TEST(XmlReaderTest, Failures) {
  const Case cases[] = {
      // No element at all.
      {"", "EOF"},
      {" \n\t ", "EOF"},
      {"<!-- only a comment -->\n", "EOF"},
      {"<?xml version=\"1.0\"?>", "EOF"},
      // Cut off.
      {"<a>\n<b>text", "XML syntax error on line 2: unexpected EOF"},
      {"<a><b", "XML syntax error on line 1: unexpected EOF"},
      {"<a><![CDATA[x", "XML syntax error on line 1: unexpected EOF"},
      {"<a>\xE2\x82", "XML syntax error on line 1: unexpected EOF"},
      {"<?xml version", "XML syntax error on line 1: unexpected EOF"},
      // Mismatched tags name both, prefixes included.
      {"<a>\n<b>\n</c></a>", "XML syntax error on line 3: element <b> closed by </c>"},
      {"<a><x:b></y:b></a>", "XML syntax error on line 1: element <x:b> closed by </y:b>"},
      {"<root><b></b></c>", "XML syntax error on line 1: element <root> closed by </c>"},
      // Other malformations come with expat's reason.
      {"<a b=1/>", "XML syntax error on line 1: not well-formed (invalid token)"},
      {"hello <a/>", "XML syntax error on line 1: syntax error"},
      {"<a>\xFF</a>", "XML syntax error on line 1: not well-formed (invalid token)"},
      {"<a>&#0;</a>", "XML syntax error on line 1: reference to invalid character number"},
      // Entities other than the predefined ones are refused everywhere.
      {"<a>x&nbsp;y</a>", "XML syntax error on line 1: undefined entity &nbsp;"},
      {"<a v=\"&amp;&#38;&nbsp;\"/>", "XML syntax error on line 1: undefined entity &nbsp;"},
      {std::string(kXhtmlDoctype) + "<html>\n<p>a&nbsp;b</p></html>",
       "XML syntax error on line 3: undefined entity &nbsp;"},
      {std::string(kXhtmlDoctype) + "<html><p class=\"x&nbsp;\"/></html>",
       "XML syntax error on line 2: undefined entity &nbsp;"},
      // The same with the tag across the boundary of the pieces fed to expat.
      {kXhtmlDoctype + ("<html><!--" + std::string(65536 - 10 - sizeof kXhtmlDoctype, 'x') + "-->") +
           "<p class=\"x&nbsp;\"/></html>",
       "XML syntax error on line 2: undefined entity &nbsp;"},
      {"<!DOCTYPE a [<!ENTITY e \"<b>boom</b>\">]><a>x&e;</a>", "XML syntax error on line 1: undefined entity &e;"},
      {"<!DOCTYPE a [<!ENTITY e \"boom\">]><a v=\"&amp;&e;\"/>", "XML syntax error on line 1: undefined entity &e;"},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
       "XML syntax error on line 1: undefined entity &e;"},
      // Only XML 1.0 in UTF-8.
      {"<?xml version=\"1.1\"?><a/>", "XML syntax error on line 1: unsupported version \"1.1\""},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
       "XML syntax error on line 1: unsupported encoding \"ISO-8859-1\""},
      {"<?xml version=\"1.0\" encoding=\"utf8\"?><a/>", "XML syntax error on line 1: unsupported encoding \"utf8\""},
      // expat would switch to UTF-16 on these.
      {std::string("\xFF\xFE<\0a\0/\0>\0", 10), "XML syntax error on line 1: unsupported encoding \"UTF-16\""},
      {std::string("\0<\0a\0/\0>", 8), "XML syntax error on line 1: unsupported encoding \"UTF-16\""},
  };
  for (const Case& c : cases) EXPECT_EQ(readAll(c.body), "error: " + c.want) << c.body;
}

TEST(XmlReaderTest, TextBeforeRootPassedOverWhenAsked) {
  const Case cases[] = {
      {"hello <a>x</a>", "<a>[x]</>"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>junk &nbsp; ]]> \xC3\xA9\n<!-- c > -->more<?pi > ?>"
       "<!DOCTYPE a [<!ENTITY e \"]>\"><!-- ]> --><?p ]>?>]>tail\n<a v=\"1\"/>",
       "<a v=1></>"},
      {"<!DOCTYPE a PUBLIC \"-//X//EN\" 'x>y'>text<a/>", "<a></>"},
      // The rest of the document is read as ever; lines are counted as they came.
      {"one\ntwo\n<a>\n</b>", "error: XML syntax error on line 4: element <a> closed by </b>"},
      {"x<a>&nbsp;</a>", "error: XML syntax error on line 1: undefined entity &nbsp;"},
      {"text only", "error: EOF"},
      // The declaration must still come first, and a page still be UTF-8.
      {"x<?xml version=\"1.0\"?><a/>",
       "error: XML syntax error on line 1: XML or text declaration not at start of entity"},
      {std::string("\xFF\xFE<\0a\0/\0>\0", 10), "error: XML syntax error on line 1: unsupported encoding \"UTF-16\""},
  };
  for (const Case& c : cases) EXPECT_EQ(readAll(c.body, TextBeforeRoot::kPassedOver), c.want) << c.body;
}

// Text passed over before the first element must still be made of
// characters that XML allows: UTF-8 without control characters other than
// tab and line ends, without surrogates and without U+FFFE and U+FFFF.
TEST(XmlReaderTest, TextBeforeRootPassedOverOnlyWhenMadeOfCharacters) {
  const std::string invalidToken = "error: XML syntax error on line 2: not well-formed (invalid token)";
  const Case cases[] = {
      {std::string("x\n\0<a/>", 7), invalidToken},
      {"x\nab\x01"
       "cd<a/>",
       invalidToken},
      {"x\n\x1F<a/>", invalidToken},
      {"<!-- c -->\n\x0B<a/>", invalidToken},
      {"x\n\xFF<a/>", invalidToken},
      {"x\n\xC0\x80<a/>", invalidToken},          // overlong
      {"x\n\xED\xA0\x80<a/>", invalidToken},      // surrogate
      {"x\n\xEF\xBF\xBE<a/>", invalidToken},      // U+FFFE
      {"x\n\xF4\x90\x80\x80<a/>", invalidToken},  // above U+10FFFF
      {"x\n\x80<a/>", invalidToken},              // continuation without a start
      {"x\n\xC3<a/>", invalidToken},              // cut short by markup
      {"x\n\xE2\x82 <a/>", invalidToken},         // cut short by a space
      {"x\n\xE2\x82\n<a/>", invalidToken},        // cut short by a line end
      // Allowed characters of every length, also across pieces, pass.
      {"\t\x7F\xC2\x85\xE2\x80\xAE\xEF\xBF\xBD\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF x<a/>", "<a></>"},
  };
  for (const Case& c : cases) EXPECT_EQ(readAll(c.body, TextBeforeRoot::kPassedOver), c.want) << c.body;
}

TEST(XmlReaderTest, HandlerFailureStopsReading) {
  Recorder recorder;
  base::Status status = read("<a><b/><fail><c/></fail><d/></a>", recorder);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->message, "refused by handler");
  EXPECT_EQ(recorder.starts, 3);  // a, b, fail: nothing after
}

TEST(XmlReaderTest, DepthLimit) {
  const auto nested = [](std::size_t depth, bool closed) {
    std::string body;
    for (std::size_t i = 0; i < depth; ++i) body += "<a>";
    if (closed) {
      for (std::size_t i = 0; i < depth; ++i) body += "</a>";
    }
    return body;
  };
  const std::string tooDeep = "XML syntax error on line 1: document nested too deeply (more than 10000 levels)";
  Recorder atLimit;
  EXPECT_EQ(read(nested(kMaxDepth, true), atLimit), std::nullopt);
  EXPECT_EQ(atLimit.starts, static_cast<int>(kMaxDepth));
  Recorder overLimit;
  base::Status status = read(nested(kMaxDepth + 1, true), overLimit);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->message, tooDeep);
  // A million open tags end at the limit, not in a crash.
  Recorder million;
  status = read(nested(1000000, false), million);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->message, tooDeep);
  EXPECT_EQ(million.starts, static_cast<int>(kMaxDepth));
}

}  // namespace
}  // namespace xml
