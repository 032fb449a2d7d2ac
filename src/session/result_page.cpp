#include "session/result_page.h"

#include "xml/schema.h"

namespace session {
namespace {

const xml::Schema<Div>& divSchema() {
  static const auto li = xml::Schema<Li>().textList("span", &Li::Span);
  static const auto ul = xml::Schema<Ul>().recordList("li", &Ul::Li, li);
  // A div holds divs: the schema refers to itself.
  static xml::Schema<Div> schema;
  static const bool built = [] {
    schema.text("h2", &Div::H2).recordList("div", &Div::Div, schema).record("ul", &Div::Ul, ul);
    return true;
  }();
  (void)built;
  return schema;
}

const base::Error kNoList{"The server's answer holds no result list."};
const base::Error kShortItem{"The server's answer holds a result item without a value."};

}  // namespace

base::Status decodeResultPage(std::string_view body, Html& out) {
  static const auto head = xml::Schema<Head>().text("title", &Head::Title);
  static const auto bodySchema = xml::Schema<Body>().recordList("div", &Body::Div, divSchema());
  static const auto schema =
      xml::Schema<Html>().record("head", &Html::Head, head).record("body", &Html::Body, bodySchema);
  return xml::decode(body, schema, out);
}

base::Result<std::vector<Item>> itemList(const Html& page) {
  if (!page.Body || page.Body->Div.size() < 2) return kNoList;
  const Div& report = page.Body->Div[1];
  if (report.Div.empty() || !report.Div[0].Ul) return kNoList;
  std::vector<Item> items;
  for (const Li& li : report.Div[0].Ul->Li) {
    if (li.Span.size() < 2) return kShortItem;
    items.push_back({li.Span[0], li.Span[1]});
  }
  return items;
}

}  // namespace session
