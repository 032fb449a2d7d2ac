/*
 * Runs the shared path of the result-page commands. requestPage sends the operation, decodes the
 * page and takes its items, reporting any failure through context.fail and returning nothing.
 * presentPage then hands the page to the presenter and derives the exit status.
 */
#include "commands/page.h"

#include "commands/request.h"
#include "session/result_page.h"

namespace commands {

std::optional<PageOutcome> requestPage(Context& context, const session::Operation& operation, std::string_view path,
                                       PageOutcome::Kind kind) {
  auto answer = requestPresentingFailures(context, operation, path);
  if (!answer) return std::nullopt;
  session::Html page;
  if (auto error = session::decodeResultPage(answer->body, page)) {
    context.fail({FailureKind::kUndecodable, error->message});
    return std::nullopt;
  }
  auto items = session::itemList(page);
  if (!items) {
    context.fail({FailureKind::kUndecodable, items.error().message});
    return std::nullopt;
  }
  PageOutcome outcome;
  outcome.kind = kind;
  // The HTTP status is kept so that presentPage can turn a 400 into exit status 1.
  outcome.status = answer->status;
  outcome.items = std::move(items).value();
  return outcome;
}

int presentPage(Context& context, const PageOutcome& page) {
  context.presenter().page(page);
  return page.status == 400 || !page.targetFound ? 1 : 0;
}

}  // namespace commands
