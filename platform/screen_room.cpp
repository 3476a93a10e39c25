#include "platform/screen_room.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vertora {

QSize AvailableRoom(const QWidget* window) {
  // Title bar and borders, which the window system adds around the window.
  constexpr QSize kFrameAllowance(16, 48);
  const QScreen* screen =
      window->parentWidget() != nullptr ? window->parentWidget()->screen() : window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)
                           : screen->availableGeometry().size() - kFrameAllowance;
}

}  // namespace vertora
