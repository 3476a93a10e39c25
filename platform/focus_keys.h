// Keys that move the focus as desktop conventions have it where Qt's own
// widgets do otherwise.
#pragma once

#include <vector>

class QAbstractButton;
class QObject;
class QWidget;

namespace vertora {

// In a radio group, the arrow keys move to the radio before (Up, Left) or
// after (Down, Right) in `radios`' order, round from the last to the first,
// and check it. The keys' handler lives as long as `owner`.
void CheckRadiosWithArrows(const std::vector<QAbstractButton*>& radios, QObject* owner);

// Enter in one of `inputs` moves the focus to the next of them, round from
// the last to the first, instead of pressing a button: a handheld
// calculator's ENTER, which keeps what was typed. The keys' handler lives
// as long as `owner`.
void EnterMovesToNextInput(const std::vector<QWidget*>& inputs, QObject* owner);

}  // namespace vertora
