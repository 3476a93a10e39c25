// Keys that move the focus as desktop conventions have it where Qt's own
// widgets do otherwise.
#pragma once

#include <functional>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QObject;
class QWidget;

namespace vertora {

// In a radio group, the arrow keys move to the radio before (Up, Left) or
// after (Down, Right) in `radios`' order, round from the last to the first,
// and check it; Enter presses the window's default button, as in any other
// field, on every desktop (GNOME's and Xfce's platform themes would have it
// press the radio itself). The keys' handler lives as long as `owner`.
void CheckRadiosWithArrows(const std::vector<QAbstractButton*>& radios, QObject* owner);

// Enter in one of `inputs` moves the focus to the next of them, round from
// the last to the first, instead of pressing a button: a handheld
// calculator's ENTER, which keeps what was typed. The keys' handler lives
// as long as `owner`.
void EnterMovesToNextInput(const std::vector<QWidget*>& inputs, QObject* owner);

// Every key press in the program, in any window, goes to `take` before the
// widget it is for; `take` says whether it took it. It listens as long as
// `owner` lives.
using KeyTaker = std::function<bool(QObject& receiver, const QKeyEvent& key)>;
void TakeKeysFirst(KeyTaker take, QObject* owner);

}  // namespace vertora
