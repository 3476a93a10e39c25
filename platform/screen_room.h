// How much of the screen a window may take.
#pragma once

#include <QSize>

class QWidget;

namespace vertora {

// Room for a window on the screen it opens on (its owner's, if it has
// one), less the frame the window system adds around it.
QSize AvailableRoom(const QWidget* window);

}  // namespace vertora
