#include "xml/schema.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "xml/reader.h"

namespace xml {
namespace {

// A small document type with every kind of field, two levels deep.
struct Leaf {
  std::string key;
  std::int16_t small = 0;
  std::vector<std::string> notes;
};

struct Item {
  std::string kind;       // attribute
  std::int32_t rank = 0;  // attribute
  bool hidden = false;    // attribute
  std::string name;
  std::int32_t count = 0;
  std::int16_t small = 0;
  bool on = false;
  std::vector<std::string> tags;
  std::optional<Leaf> leaf;
  std::vector<Leaf> leaves;
};

struct Doc {
  std::string title;
  std::vector<Item> item;
};

// Built with its nested schemas as temporaries, which the result must keep alive.
Schema<Item> itemSchema() {
  Schema<Leaf> leaf;
  leaf.text("key", &Leaf::key).int16("small", &Leaf::small).textList("notes", &Leaf::notes);
  return Schema<Item>()
      .textAttribute("kind", &Item::kind)
      .int32Attribute("rank", &Item::rank)
      .booleanAttribute("hidden", &Item::hidden)
      .text("name", &Item::name)
      .int32("count", &Item::count)
      .int16("small", &Item::small)
      .boolean("on", &Item::on)
      .textList("tags", &Item::tags)
      .record("leaf", &Item::leaf, leaf)
      .recordList("leaves", &Item::leaves, leaf);
}

Schema<Doc> docSchema() {
  return Schema<Doc>().text("title", &Doc::title).recordList("item", &Doc::item, itemSchema());
}

// Canonical text of a decoded value; fields at their empty value are left out.
std::string quote(const std::string& s) { return "\"" + s + "\""; }

std::string dumpTexts(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : ",") + quote(t);
  return "[" + out + "]";
}

void put(std::string& out, const std::string& name, const std::string& value) {
  out += (out.empty() ? "" : " ") + name + "=" + value;
}

std::string dump(const Leaf& leaf) {
  std::string out;
  if (!leaf.key.empty()) put(out, "key", quote(leaf.key));
  if (leaf.small != 0) put(out, "small", std::to_string(leaf.small));
  if (!leaf.notes.empty()) put(out, "notes", dumpTexts(leaf.notes));
  return "{" + out + "}";
}

template <class R>
std::string dumpList(const std::vector<R>& records) {
  std::string out;
  for (const R& r : records) out += (out.empty() ? "" : ",") + dump(r);
  return "[" + out + "]";
}

std::string dump(const Item& item) {
  std::string out;
  if (!item.kind.empty()) put(out, "kind", quote(item.kind));
  if (item.rank != 0) put(out, "rank", std::to_string(item.rank));
  if (item.hidden) put(out, "hidden", "true");
  if (!item.name.empty()) put(out, "name", quote(item.name));
  if (item.count != 0) put(out, "count", std::to_string(item.count));
  if (item.small != 0) put(out, "small", std::to_string(item.small));
  if (item.on) put(out, "on", "true");
  if (!item.tags.empty()) put(out, "tags", dumpTexts(item.tags));
  if (item.leaf) put(out, "leaf", dump(*item.leaf));
  if (!item.leaves.empty()) put(out, "leaves", dumpList(item.leaves));
  return "{" + out + "}";
}

std::string dump(const Doc& doc) {
  std::string out;
  if (!doc.title.empty()) put(out, "title", quote(doc.title));
  if (!doc.item.empty()) put(out, "item", dumpList(doc.item));
  return out;
}

std::string decodeDoc(const std::string& body) {
  static const Schema<Doc> schema = docSchema();
  Doc doc;
  base::Status status = decode(body, schema, doc);
  return status ? "error: " + status->message : dump(doc);
}

struct Case {
  std::string body;
  std::string want;
};

TEST(XmlSchemaTest, Fields) {
  const Case cases[] = {
      {"<list/>", ""},
      {"<anything><item><name> web01 </name></item><item/></anything>", "item=[{name=\" web01 \"},{}]"},
      // A root that is itself an item has no item children.
      {"<item><name>x</name></item>", ""},
      // Names are matched by local name, exactly.
      {"<r xmlns=\"urn:x\"><item><name>a</name></item></r>", "item=[{name=\"a\"}]"},
      {"<p:r xmlns:p=\"urn:x\"><p:item><q:name>a</q:name></p:item></p:r>", "item=[{name=\"a\"}]"},
      {"<r><Item><name>a</name></Item><item><Name>b</Name></item></r>", "item=[{}]"},
      // Unknown elements are skipped with all they hold, even known names.
      {"<r><other><item><name>no</name></item></other>"
       "<item><status><name>no</name><count>bad</count><item/></status><name>yes</name></item></r>",
       "item=[{name=\"yes\"}]"},
      // Attributes fill attribute fields only; element fields ignore attributes.
      {"<r><item kind=\"k\" x:rank=\" 3 \" hidden=\"1\" name=\"attr\" other=\"o\"><kind>elem</kind><name>n</name>"
       "</item></r>",
       "item=[{kind=\"k\" rank=3 hidden=true name=\"n\"}]"},
      // A repeated record element fills the same record.
      {"<r><item><leaf><key>a</key><notes>1</notes></leaf><leaf><small>2</small><notes>2</notes></leaf></item></r>",
       "item=[{leaf={key=\"a\" small=2 notes=[\"1\",\"2\"]}}]"},
      // List elements append in order, empty ones included.
      {"<r><item><tags>b</tags><tags/><tags>a</tags><leaves><key>1</key></leaves><leaves/>"
       "<leaves><key>3</key></leaves></item></r>",
       "item=[{tags=[\"b\",\"\",\"a\"] leaves=[{key=\"1\"},{},{key=\"3\"}]}]"},
      // A repeated scalar keeps its last value, even an empty one.
      {"<r><item><name>first</name><count>1</count><on>1</on><name>second</name><count>2</count><on></on>"
       "</item><title>t</title><title/></r>",
       "item=[{name=\"second\" count=2}]"},
      // Text: direct character data only, CDATA and references resolved,
      // comments dropped, nothing trimmed.
      {"<r><title>\n a<!-- c --><![CDATA[<b>]]><em>skip<name>deep</name></em>&#38;z \r\n</title></r>",
       "title=\"\n a<b>&z \n\""},
      {"<r>loose<item>text<name>n</name>more</item>tail</r>", "item=[{name=\"n\"}]"},
      // Elements inside a text element are left out, even those named like fields.
      {"<r><item><name>a<count>5</count><tags>t</tags>b</name></item></r>", "item=[{name=\"ab\"}]"},
      // Integers and booleans.
      {"<r><item><count></count><small/><on/></item></r>", "item=[{}]"},
      {"<r><item><count> 7 </count><small>-32768</small><on>\ttrue\n</on></item></r>",
       "item=[{count=7 small=-32768 on=true}]"},
      {"<r><item><count> </count></item></r>", "error: parsing integer \"\": invalid syntax"},
      {"<r><item><count>2147483648</count></item></r>", "error: parsing integer \"2147483648\": value out of range"},
      {"<r><item><small>32768</small></item></r>", "error: parsing integer \"32768\": value out of range"},
      {"<r><item><leaf><small>40000</small></leaf></item></r>", "error: parsing integer \"40000\": value out of range"},
      {"<r><item><on> yes </on></item></r>", "error: parsing boolean \"yes\": invalid syntax"},
      {"<r><item rank=\"x\"/></r>", "error: parsing integer \"x\": invalid syntax"},
      {"<r><item hidden=\"maybe\"/></r>", "error: parsing boolean \"maybe\": invalid syntax"},
      // The reader's rules hold: what follows the root is not read.
      {"<r><title>t</title></r><r><title>u</title>", "title=\"t\""},
      {"", "error: EOF"},
      {"<r><item><name>a&nbsp;</name></item></r>", "error: XML syntax error on line 1: undefined entity &nbsp;"},
      {"<r><item><name>a</item></r>", "error: XML syntax error on line 1: element <name> closed by </item>"},
  };
  for (const Case& c : cases) EXPECT_EQ(decodeDoc(c.body), c.want) << c.body;
}

// Streamed entries: handed on at their end tags, in order, each decoded from
// an empty record (nothing of the one before leaks into it), none after a
// failure.
TEST(XmlSchemaTest, RecordEach) {
  const auto stream = [](const std::string& body) {
    Schema<Leaf> leaf;
    leaf.text("key", &Leaf::key).int16("small", &Leaf::small).textList("notes", &Leaf::notes);
    std::string seen;
    Doc doc;  // holds the fields around the list
    const Schema<Doc> schema = Schema<Doc>().text("title", &Doc::title).recordEach("leaf", leaf, [&](Leaf&& entry) {
      seen += dump(entry) + (doc.title.empty() ? "" : "@" + doc.title) + ";";
    });
    base::Status status = decode(body, schema, doc);
    return seen + (status ? " error: " + status->message : "");
  };
  const Case cases[] = {
      {"<r/>", ""},
      {"<r><leaf><key>a</key><small>1</small><notes>x</notes><notes>y</notes></leaf><title>t</title>"
       "<leaf><notes>z</notes></leaf><leaf/></r>",
       "{key=\"a\" small=1 notes=[\"x\",\"y\"]};{notes=[\"z\"]}@t;{}@t;"},
      {"<r><leaf><key>a</key></leaf><leaf><small>99999</small></leaf><leaf><key>c</key></leaf></r>",
       "{key=\"a\"}; error: parsing integer \"99999\": value out of range"},
      {"<r><leaf><key>a</key></leaf><leaf><key>b</key>",
       "{key=\"a\"}; error: XML syntax error on line 1: unexpected EOF"},
  };
  for (const Case& c : cases) EXPECT_EQ(stream(c.body), c.want) << c.body;
}

// Every streamed entry starts from defaults, whatever kind of field the one
// before it filled, also where the entries of its lists and nested records
// are filled again.
TEST(XmlSchemaTest, RecordEachEntriesStartEmpty) {
  std::string seen;
  struct Root {};
  Root root;
  const Schema<Root> schema =
      Schema<Root>().recordEach("item", itemSchema(), [&](Item&& entry) { seen += dump(entry) + ";"; });
  const base::Status status = decode(
      "<r><item kind=\"k\" rank=\"3\" hidden=\"true\"><name>a</name><count>5</count><small>6</small>"
      "<on>true</on><tags>t</tags><leaf><key>l</key></leaf><leaves><notes>n</notes></leaves></item>"
      "<item/><item><tags>u</tags><leaves/></item><item><leaf/><leaves><key>x</key></leaves></item></r>",
      schema, root);
  EXPECT_FALSE(status);
  EXPECT_EQ(seen,
            "{kind=\"k\" rank=3 hidden=true name=\"a\" count=5 small=6 on=true tags=[\"t\"] leaf={key=\"l\"} "
            "leaves=[{notes=[\"n\"]}]};{};{tags=[\"u\"] leaves=[{}]};{leaf={} leaves=[{key=\"x\"}]};");
}

// A record that keeps which of its scalar fields the document carried.
struct Flagged {
  std::string kind;  // attribute
  std::string name;
  std::int32_t count = 0;
  bool on = false;
  std::string unread;  // no field reads it
  Presence present;
};

std::string carriedOf(const Schema<Flagged>& schema, const Flagged& f) {
  std::string out;
  const std::pair<const char*, const void*> members[] = {
      {"kind", &f.kind}, {"name", &f.name}, {"count", &f.count}, {"on", &f.on}, {"unread", &f.unread}};
  for (const auto& [name, member] : members) {
    if (schema.carried(f, member)) out += std::string(out.empty() ? "" : " ") + name;
  }
  return out;
}

// Carried means there, even empty; every streamed entry starts with nothing
// carried; without a Presence every member read counts as carried.
TEST(XmlSchemaTest, PresenceTellsLeftOutFromEmpty) {
  const auto stream = [](bool withPresence, const std::string& body) {
    Schema<Flagged> flagged;
    flagged.textAttribute("kind", &Flagged::kind)
        .text("name", &Flagged::name)
        .int32("count", &Flagged::count)
        .boolean("on", &Flagged::on);
    if (withPresence) flagged.presence(&Flagged::present);
    std::string seen;
    struct Root {};
    Root root;
    const Schema<Root> schema = Schema<Root>().recordEach(
        "f", flagged, [&](Flagged&& entry) { seen += "{" + carriedOf(flagged, entry) + "}"; });
    const base::Status status = decode(body, schema, root);
    return seen + (status ? " error: " + status->message : "");
  };
  const struct {
    bool withPresence;
    std::string body;
    std::string want;
  } cases[] = {
      {true, "<r><f kind=\"\"><name/><count>0</count><on/></f><f/><f><on>true</on><x/></f></r>",
       "{kind name count on}{}{on}"},
      {true, "<r><f><name>a</name><unread>b</unread></f><f kind=\"k\"/></r>", "{name}{kind}"},
      {false, "<r><f/></r>", "{kind name count on}"},
  };
  for (const auto& c : cases) EXPECT_EQ(stream(c.withPresence, c.body), c.want) << c.body;
}

// A record that nests records of its own type.
struct Node {
  std::string label;
  std::vector<Node> nodes;
};

std::string dump(const Node& node) {
  std::string out = node.label;
  for (const Node& child : node.nodes) out += "(" + dump(child) + ")";
  return out;
}

TEST(XmlSchemaTest, SelfNestingSchema) {
  std::optional<Schema<Node>> original(std::in_place);
  // The self reference is added before the label field, which it must see.
  original->recordList("nodes", &Node::nodes, *original).text("label", &Node::label);
  const Schema<Node> copy = *original;
  original.reset();  // the copy refers to itself, not to the original

  Node tree;
  ASSERT_FALSE(
      decode("<n><label>a</label><nodes><label>b</label><nodes><label>c</label></nodes></nodes>"
             "<nodes><label>d</label></nodes></n>",
             copy, tree));
  EXPECT_EQ(dump(tree), "a(b(c))(d)");

  // Nesting as deep as the reader allows, then one level more.
  const auto nested = [](std::size_t depth) {
    std::string body = "<n>";
    for (std::size_t i = 1; i < depth; ++i) body += "<nodes>";
    for (std::size_t i = 1; i < depth; ++i) body += "</nodes>";
    return body + "</n>";
  };
  Node deep;
  EXPECT_FALSE(decode(nested(kMaxDepth), copy, deep));
  std::size_t depth = 1;
  for (const Node* n = &deep; !n->nodes.empty(); n = &n->nodes.front()) ++depth;
  EXPECT_EQ(depth, kMaxDepth);
  Node tooDeep;
  base::Status status = decode(nested(kMaxDepth + 1), copy, tooDeep);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->message, "XML syntax error on line 1: document nested too deeply (more than 10000 levels)");
}

}  // namespace
}  // namespace xml
