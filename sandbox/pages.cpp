/*
 * Renders a ResultPage as one XHTML document string with XmlWriter. The declaration and doctype
 * are written raw ahead of any element. Elements are then opened and closed in nesting order, with
 * leaf writing a whole element. The fixed banner comes first, then the report heading and one li
 * holding a label span and a value span per item, in item order.
 */
#include "pages.h"

#include "xml_writer.h"

namespace sandbox {

std::string renderResultPage(const ResultPage& page) {
  XmlWriter w;
  w.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  w.raw(
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n");
  w.open("html", {{"xmlns", "http://www.w3.org/1999/xhtml"}, {"xml:lang", "en"}, {"lang", "en"}});
  w.open("head");
  w.leaf("title", "Plexaro - " + page.title);
  w.close();
  w.open("body");

  // The banner carries a list of its own; readers of the report must skip it.
  w.open("div", {{"class", "banner"}});
  w.open("div", {{"class", "nav"}});
  w.leaf("h2", "Plexaro");
  w.open("ul");
  w.open("li");
  w.leaf("span", "Plexaro");
  w.leaf("span", "Web services");
  // These four closes end li, ul, div.nav and div.banner in turn, so div.content opens directly
  // under body.
  w.close();
  w.close();
  w.close();
  w.close();

  w.open("div", {{"class", "content"}});
  w.open("div", {{"class", "report"}});
  w.leaf("h2", page.title);
  w.open("ul");
  for (const auto& item : page.items) {
    w.open("li");
    w.leaf("span", item.label, {{"class", "label"}});
    w.leaf("span", item.value, {{"class", "value"}});
    w.close();
  }
  return w.finish();
}

}  // namespace sandbox
