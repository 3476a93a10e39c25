// Base of every window: its template and a command map from button or menu
// command id to handler.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "forms/dialog_host.h"
#include "forms/dialog_template.h"
#include "forms/schedule.h"

namespace vertora {

class Dialog {
 public:
  using Handler = std::function<void(DialogHost&)>;

  explicit Dialog(int templateId) : templateId_(templateId) {}
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  int templateId() const { return templateId_; }
  // The template; throws std::logic_error when the build lacks it.
  const DialogTemplate& dialogTemplate() const;

  // Runs once the window exists, before the user sees it.
  virtual void onInitDialog(DialogHost& /*host*/) {}
  // Runs the handler bound to a command; false when none is bound (the
  // host then passes the command on, as About travels to the application).
  bool onCommand(int commandId, DialogHost& host);
  bool handlesCommand(int commandId) const { return commands_.contains(commandId); }
  // The schedule a window of figures can show as a table (a payment plan's
  // report); nothing for other windows. Hosts without windows report it.
  virtual std::optional<Schedule> schedule() const { return std::nullopt; }

 protected:
  void bindCommand(int commandId, Handler handler) { commands_[commandId] = std::move(handler); }

 private:
  int templateId_;
  std::map<int, Handler> commands_;
};

}  // namespace vertora
