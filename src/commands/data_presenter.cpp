/*
 * Sends notices, failures and the reasons of a refused target listing to standard error, in the
 * texts of the messages module.
 */
#include "commands/data_presenter.h"

#include "commands/messages.h"

namespace commands {

void DataPresenter::notice(const Notice& notice) { writeError(messages::noticeText(notice)); }

void DataPresenter::failure(const Failure& failure) {
  writeError(messages::failureText(failure));
  // Standard error is flushed at once after each failure text.
  std::fflush(err_);
}

void DataPresenter::refusedTargets(const PageOutcome& page) const {
  for (const session::Item& item : page.items) {
    writeError(item.value);
    writeError("\n");
  }
}

}  // namespace commands
