/*
 * Tests the result page decoder and itemList. A helper wraps a report div into a full XHTML page
 * whose first body div holds a decoy list. Reading the wrong div would show up as "decoy=x".
 */
#include "session/result_page.h"

#include <gtest/gtest.h>

namespace session {
namespace {

std::string page(const std::string& report) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>"
         "<div><div><ul><li><span>decoy</span><span>x</span></li></ul></div></div>"
         "<div>" +
         report + "</div></body></html>";
}

// Returns the decoding error when the page does not decode, else what itemList finds.
base::Result<std::vector<Item>> items(const std::string& body) {
  Html html;
  if (auto status = decodeResultPage(body, html)) return *status;
  return itemList(html);
}

// Flattens items to "label=value" so that a whole list compares in one expectation.
std::vector<std::string> values(const std::vector<Item>& list) {
  std::vector<std::string> out;
  for (const auto& i : list) out.push_back(i.label + "=" + i.value);
  return out;
}

// Text is kept as is (" 1 "). An empty span gives an empty label, and a third span is dropped.
// Items of both ul elements are collected. Prefixed elements in the XHTML namespace match, and
// text around a nested element is joined while the element's own text is dropped. A root not named
// html, with trailing markup after it, still yields the list.
TEST(ResultPage, ItemListPath) {
  const struct {
    std::string body;
    std::vector<std::string> items;
  } cases[] = {
      {page("<div><h2>Report</h2><ul><li><span>A</span><span> 1 </span><span>x</span></li>"
            "<li><span/><span>2</span></li></ul><ul><li><span>C</span><span>3</span></li></ul></div>"),
       {"A= 1 ", "=2", "C=3"}},
      {page("<div><ul></ul></div>"), {}},
      {page("<x:div xmlns:x=\"http://www.w3.org/1999/xhtml\"><x:ul><x:li><x:span>L</x:span>"
            "<x:span>V<b>dropped</b>W</x:span></x:li></x:ul></x:div>"),
       {"L=VW"}},
      {"<page><body><div/><div><div><ul><li><span>a</span><span>b</span></li></ul></div></div>"
       "</body></page><trailing>",
       {"a=b"}},
  };
  for (const auto& c : cases) {
    auto got = items(c.body);
    ASSERT_TRUE(got) << got.error().message << "\n" << c.body;
    EXPECT_EQ(values(got.value()), c.items) << c.body;
  }
}

// Each case breaks the path body > second div > first div > ul at a different step. A div inside a
// section does not count as the report's first div, and one span is not enough for an item.
TEST(ResultPage, MissingListOrShortItemIsAnError) {
  const char* cases[] = {
      "<html><head/></html>",
      "<html><body><div/></body></html>",
      "<html><body><div/><div/></body></html>",
      "<html><body><div/><div><section><div><ul/></div></section></div></body></html>",
      "<html><body><div/><div><div><p/></div></div></body></html>",
      "<html><body><div/><div><div><ul><li><span>only</span></li></ul></div></div></body></html>",
  };
  // A failed Result converts to false.
  for (const char* body : cases) EXPECT_FALSE(items(body)) << body;
}

// Decoding errors come back with the parser's message. The cases cover empty input, an entity XML
// does not define (&nbsp;), an unclosed element, a mismatched closing tag and text before the
// root.
TEST(ResultPage, DecodingFailures) {
  const struct {
    std::string body;
    std::string message;
  } cases[] = {
      {"", "EOF"},
      {page("<div><ul><li><span>a&nbsp;</span></li></ul></div>"),
       "XML syntax error on line 3: undefined entity &nbsp;"},
      {"<html><body>", "XML syntax error on line 1: unexpected EOF"},
      {"<html><body></div></html>", "XML syntax error on line 1: element <body> closed by </div>"},
      // Unlike the inventory lists, a page must be XML from its first byte.
      {"stray <html/>", "XML syntax error on line 1: syntax error"},
  };
  for (const auto& c : cases) {
    Html html;
    auto status = decodeResultPage(c.body, html);
    // A set status means decoding failed, the same test items makes before calling itemList.
    ASSERT_TRUE(status) << c.body;
    EXPECT_EQ(status->message, c.message);
  }
}

}  // namespace
}  // namespace session
