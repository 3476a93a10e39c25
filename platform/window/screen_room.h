// How much of the screen a window may take, and keeping what has the focus
// in view where a window or a page scrolls.
#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

namespace vertora {

// Room for a window on the screen it opens on (its owner's, if it has
// one), less the frame the window system adds around it.
QSize AvailableRoom(const QWidget* window);

// Scrolls the scroll area around `widget`, if any, until all of it is in
// view (ensureWidgetVisible shows only a field's text cursor).
void ScrollIntoView(QWidget* widget);

// From now on, whatever takes the focus inside `scroller` scrolls into
// view: a result after OK, a field a message was about, a radio the arrows
// checked, as Tab already does.
void FollowFocus(QScrollArea* scroller);

}  // namespace vertora
