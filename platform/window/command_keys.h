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

}  // namespace vertora
