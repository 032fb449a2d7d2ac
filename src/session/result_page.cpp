/*
 * Decodes the XHTML result page into the Html record tree through xml schemas built once, as
 * function statics. It then picks out the one bulleted list the client reads. decodeResultPage
 * only fills the tree; itemList walks a fixed path in it.
 */
#include "session/result_page.h"

#include "xml/schema.h"

namespace session {
namespace {

const xml::Schema<Div>& divSchema() {
  static const auto li = xml::Schema<Li>().textList("span", &Li::span);
  static const auto ul = xml::Schema<Ul>().recordList("li", &Ul::li, li);
  // A div holds divs: the schema refers to itself.
  static xml::Schema<Div> schema;
  // The self-reference is added inside a lambda that initialises a static, so it happens once, on
  // the first call, after schema already exists.
  static const bool built = [] {
    schema.text("h2", &Div::h2).recordList("div", &Div::div, schema).record("ul", &Div::ul, ul);
    return true;
  }();
  (void)built;
  return schema;
}

const base::Error kNoList{"The server's answer holds no result list."};
const base::Error kShortItem{"The server's answer holds a result item without a value."};

}  // namespace

base::Status decodeResultPage(std::string_view body, Html& out) {
  static const auto head = xml::Schema<Head>().text("title", &Head::title);
  static const auto bodySchema = xml::Schema<Body>().recordList("div", &Body::div, divSchema());
  static const auto schema =
      xml::Schema<Html>().record("head", &Html::head, head).record("body", &Html::body, bodySchema);
  return xml::decode(body, schema, out);
}

base::Result<std::vector<Item>> itemList(const Html& page) {
  // The report is the body's second div. The first div is skipped even when it holds a list of its
  // own.
  if (!page.body || page.body->div.size() < 2) return kNoList;
  const Div& report = page.body->div[1];
  if (report.div.empty() || !report.div[0].ul) return kNoList;
  std::vector<Item> items;
  for (const Li& li : report.div[0].ul->li) {
    // One item with fewer than two spans fails the whole list. Spans after the second are ignored.
    if (li.span.size() < 2) return kShortItem;
    items.push_back({li.span[0], li.span[1]});
  }
  return items;
}

}  // namespace session
