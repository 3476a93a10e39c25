// The dialog operations that forms, the selector and the report window use.
// The calculator logic talks to the window system through nothing else, so
// it runs the same on Qt windows and on the in-memory host of the tests and
// vertora-calc.
#pragma once

#include <string>
#include <string_view>

#include "forms/schedule.h"

namespace vertora {

class Dialog;

inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;
inline constexpr char16_t kErrorCaption[] = u"ERROR !!!";

// One open window built from a dialog template.
class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // The whole current text of a control; empty for an empty field.
  virtual std::u16string itemText(int controlId) const = 0;
  // The same text to read at once: valid until the next call on this host.
  // Hosts that keep their texts return a view of them and spare the copy;
  // the others copy into `scratch`.
  virtual std::u16string_view readItemText(int controlId, std::u16string& scratch) const {
    scratch = itemText(controlId);
    return scratch;
  }
  // Replaces the whole text of a control, shown at once.
  virtual void setItemText(int controlId, std::u16string_view text) = 0;
  // A modal box owned by this window: the text, the caption, one OK button
  // and no icon. Returns when the user has closed it.
  virtual void messageBox(std::u16string_view text, std::u16string_view caption) = 0;
  // Whether a radio button of this window is selected.
  virtual bool isButtonChecked(int buttonId) const = 0;
  // Builds `child`'s window over this one, runs it until it ends and
  // destroys the window. This window is disabled meanwhile.
  virtual void runModal(Dialog& child) = 0;
  // Ends this window's modal run, as Cancel, Escape and the close box do.
  virtual void endDialog() = 0;
  // Shows a schedule in a window of its own over this one, on `view`, and
  // returns when the user has closed it.
  virtual void showSchedule(const Schedule& schedule, ScheduleView view) = 0;
};

}  // namespace vertora
