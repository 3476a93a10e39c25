// The keys of the commands every desktop program has, written out: Qt's
// standard keys follow the desktop's platform theme, which binds Save As
// only under GNOME and Xfce and Quit not at all on some platforms.
#pragma once

#include <QKeyCombination>
#include <QKeySequence>

namespace vertora {

inline constexpr QKeyCombination kSaveAsKeys = Qt::CTRL | Qt::SHIFT | Qt::Key_S;
inline constexpr QKeyCombination kCloseKeys = Qt::CTRL | Qt::Key_W;
inline constexpr QKeyCombination kQuitKeys = Qt::CTRL | Qt::Key_Q;
inline constexpr QKeyCombination kFindKeys = Qt::CTRL | Qt::Key_F;
inline constexpr QKeyCombination kTapeKeys = Qt::CTRL | Qt::Key_T;
// The manual's page of the window in front; in the selector, its contents.
inline constexpr QKeyCombination kHelpKeys = Qt::Key_F1;
// A press's figures with their formulas: beside Help, as help on what the
// window just did. Not Ctrl+E: a field takes that as End on X11 desktops.
inline constexpr QKeyCombination kExplainKeys = Qt::SHIFT | Qt::Key_F1;

// The keys above with the command each runs and where, for the manual's
// page of keys (made from this list, so it cannot drift from the keys).
struct ListedCommandKeys {
  QKeyCombination keys;
  const char* command;
  const char* where;
};
inline constexpr ListedCommandKeys kListedCommandKeys[] = {
    {kHelpKeys, "Help: the manual's page of the form, or its contents",
     "the selector, a form's window, its schedule window and its what-if, goal seek and "
     "Compare dialogs"},
    {kExplainKeys, "Explain the figures of the last press", "a form's window"},
    {kSaveAsKeys, "Save As", "a form's window, the schedule and tape windows"},
    {kCloseKeys, "Close", "the schedule and tape windows"},
    {kQuitKeys, "Quit the program", "every window"},
    {kFindKeys, "Find", "the tape window"},
    {kTapeKeys, "Tape", "the selector and a form's window"},
};

}  // namespace vertora
