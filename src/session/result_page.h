// The result page: the XHTML answer to target listings, deployments and
// job-plan runs, of which the client reads one bulleted list of items.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace session {

struct Li {
  std::vector<std::string> span;
};
struct Ul {
  std::vector<Li> li;
};
struct Div {
  std::string h2;
  std::vector<Div> div;
  std::optional<Ul> ul;
};
struct Body {
  std::vector<Div> div;
};
struct Head {
  std::string title;
};
struct Html {
  std::optional<Head> head;
  std::optional<Body> body;
};

// One item of the list: the first two spans of an `li`.
struct Item {
  std::string label;
  std::string value;
};

base::Status decodeResultPage(std::string_view body, Html& out);

// The items of the list at body > second div > first div > ul, or an error
// when the page does not hold that list or an item lacks its two spans.
base::Result<std::vector<Item>> itemList(const Html& page);

}  // namespace session
