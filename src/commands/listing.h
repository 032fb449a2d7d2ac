// The shared road of the four inventory listings.
#pragma once

#include <memory>
#include <string_view>

#include "commands/context.h"
#include "commands/request.h"
#include "session/inventory.h"

namespace commands {

// Sends the listing `operation` to `path`, decodes the answer's list with a
// feed made by `feedFor` (one of the *Feed functions of session/inventory.h)
// and hands each entry to the run's presenter as soon as it is read: the body
// is decoded as it arrives and a list is never in memory whole. `shape` is
// how the list looks as a table.
template <class Item>
int runListing(Context& context, const session::Operation& operation, std::string_view path,
               std::unique_ptr<session::ListFeed> (*feedFor)(session::Each<Item>), const ListShape& shape) {
  Presenter& presenter = context.presenter();
  presenter.beginList(shape);
  const std::unique_ptr<session::ListFeed> feed = feedFor([&](Item&& item) { presenter.listed(item); });
  auto answer = requestPresentingFailures(context, operation, path, [&](std::string_view piece) { feed->feed(piece); });
  if (!answer) {
    presenter.abandonList();
    return 1;
  }
  if (!answer->streamed) feed->feed(answer->body);
  if (const base::Status failed = feed->finish()) {
    presenter.abandonList();
    return context.fail({FailureKind::kUndecodable, failed->message});
  }
  presenter.endList();
  return 0;
}

}  // namespace commands
