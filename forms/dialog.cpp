/*
 * Looks up a dialog's template in the compiled-in store on each call, and dispatches commands
 * through the id-to-handler map that subclasses fill with bindCommand.
 */
#include "forms/dialog.h"

#include <stdexcept>
#include <string>

namespace vertora {

const DialogTemplate& Dialog::dialogTemplate() const {
  const DialogTemplate* found = FindDialogTemplate(templateId_);
  if (found == nullptr) {
    throw std::logic_error("no dialog template " + std::to_string(templateId_));
  }
  return *found;
}

bool Dialog::onCommand(int commandId, DialogHost& host) {
  const auto handler = commands_.find(commandId);
  if (handler == commands_.end()) return false;
  handler->second(host);
  return true;
}

}  // namespace vertora
