// The XHTML result page answered to the target listing, the deployment run
// and the job-plan run: a banner, then a report of label/value items.
#pragma once

#include <string>
#include <vector>

namespace sandbox {

struct PageItem {
  std::string label;
  std::string value;
};

struct ResultPage {
  std::string title;  // the document's title and the report's heading
  std::vector<PageItem> items;
};

// Layout: body > div.banner (its own navigation list), then
// body > div.content > div.report > h2 + ul > li > span.label + span.value.
std::string renderResultPage(const ResultPage& page);

}  // namespace sandbox
