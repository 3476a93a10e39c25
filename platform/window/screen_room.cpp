/*
 * Works out how much screen a window may take, and keeps focused widgets inside scroll areas in
 * view. FollowFocus ties the application's focus signal to ScrollIntoView, which scrolls the
 * nearest enclosing scroll area around the newly focused widget.
 */
#include "platform/window/screen_room.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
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

void ScrollIntoView(QWidget* widget) {
  constexpr int kMargin = 8;
  // Only the nearest scroll area below the window counts: the loop returns at the first one it
  // finds.
  for (QWidget* up = widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
    auto* scroller = qobject_cast<QScrollArea*>(up);
    if (scroller == nullptr) continue;
    if (scroller->widget() != nullptr && scroller->widget()->isAncestorOf(widget)) {
      const QPoint centre = widget->mapTo(scroller->widget(), widget->rect().center());
      // The margins are half the widget's size plus 8 around its centre, so a 100 by 20 widget
      // asks for 58 and 18 pixels each way.
      scroller->ensureVisible(centre.x(), centre.y(), widget->width() / 2 + kMargin,
                              widget->height() / 2 + kMargin);
    }
    return;
  }
}

void FollowFocus(QScrollArea* scroller) {
  QObject::connect(qApp, &QApplication::focusChanged, scroller,
                   [scroller](QWidget* /*old*/, QWidget* now) {
                     if (now != nullptr && scroller->isAncestorOf(now)) ScrollIntoView(now);
                   });
}

}  // namespace vertora
