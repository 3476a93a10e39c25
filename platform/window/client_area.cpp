/*
 * Sizes and places a form's client area inside its window. ClientArea keeps the size it was
 * designed at and the designed rectangles of its growing widgets. A resize stretches each growing
 * widget by how far the area exceeds that design. PlaceClient first lets the tab control refit the
 * client, then either puts the client straight into the window's layout or wraps it in a scroll
 * area sized to the screen's room.
 */
#include "platform/window/client_area.h"

#include <QDialog>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "forms/dialog_template.h"
#include "platform/window/focus_keys.h"
#include "platform/window/screen_room.h"
#include "platform/window/tab_control.h"

namespace vertora {

ClientArea::ClientArea(QWidget* parent, QSize size) : QWidget(parent), designSize_(size) {
  resize(size);
}

void ClientArea::addGrowing(QWidget* widget) {
  // The rectangle is taken now, so the widget must already be at its designed place.
  growing_.push_back({widget, widget->geometry()});
}

bool ClientArea::fitTabs(QSize room) {
  const std::optional<QSize> fitted = FitTabControl(*this, designSize_, room);
  if (!fitted) return false;
  designSize_ = *fitted;
  // The client's size is fixed to the fitted design.
  setFixedSize(designSize_);
  return true;
}

QSize ClientArea::sizeHint() const {
  return designSize_;
}

QSize ClientArea::minimumSizeHint() const {
  // Example: a 400x300 design gives at least 200x150, enlarged for any non-growing control.
  QSize least = designSize_ / 2;
  for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const bool grows = std::ranges::any_of(
        growing_, [child](const Growing& growing) { return growing.widget == child; });
    if (grows || child->isWindow()) continue;
    const QRect placed = child->geometry();
    least = least.expandedTo(QSize(placed.right() + 1, placed.bottom() + 1));
  }
  return least;
}

void ClientArea::resizeEvent(QResizeEvent* /*event*/) {
  const QSize grown = size() - designSize_;
  for (const auto& [widget, designed] : growing_) {
    // Example: designed at 10,10 100x50, the area grown by 40x20, the widget spans 140x70.
    widget->setGeometry(designed.adjusted(0, 0, grown.width(), grown.height()));
  }
}

void PlaceClient(QDialog* window, ClientArea* client, const DialogTemplate& dialog) {
  auto* layout = qobject_cast<QVBoxLayout*>(window->layout());
  const int menuHeight = layout->menuBar() != nullptr ? layout->menuBar()->sizeHint().height() : 0;
  const QSize needed = client->sizeHint() + QSize(0, menuHeight);
  const QSize room = AvailableRoom(window);
  const bool fits = needed.width() <= room.width() && needed.height() <= room.height();
  // fitTabs runs first on every call, so the tab control is refitted even when the whole client
  // already fits.
  if (client->fitTabs(room - QSize(0, menuHeight)) || fits) {
    if (!dialog.resizable) layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(client);
    return;
  }
  auto* scroller = new QScrollArea(window);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setFocusPolicy(Qt::NoFocus);  // Tab goes to the controls; they scroll into view
  FollowFocus(scroller);
  // Without this, a resizable scroll area would squeeze the client below its design instead of
  // scrolling it.
  client->setMinimumSize(client->sizeHint());
  scroller->setWidget(client);
  scroller->setWidgetResizable(dialog.resizable);
  layout->addWidget(scroller);
  const int frame = 2 * scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  window->setMaximumSize(needed + QSize(frame, frame));
  // Room for the scroll bar across the way that fits, so that it does not
  // make that way scroll too.
  const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Example: needed 800x900 in room 1000x700: only the height scrolls, so the width gains a bar's
  // breadth.
  const QSize withBars = needed + QSize(needed.height() > room.height() ? bar : 0,
                                        needed.width() > room.width() ? bar : 0);
  window->resize(withBars.boundedTo(room));
}

}  // namespace vertora
