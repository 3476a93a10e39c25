// The client area of a form's window, under its menu bar, and how it is
// placed in the window: whole when it fits on the screen, else scrolling.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

class QDialog;

namespace vertora {

struct DialogTemplate;

// In a resizable window the text areas keep their distance to the right
// and bottom edges as the window grows.
class ClientArea : public QWidget {
 public:
  ClientArea(QWidget* parent, QSize size);

  void addGrowing(QWidget* widget);

  // Fits its tab control to its pages and the client into `room`
  // (FitTabControl); false when it has no tab control or that cannot be.
  bool fitTabs(QSize room);
  QSize sizeHint() const override;
  // A resizable window shrinks to half its design, never so far that a
  // control which does not grow with it falls outside.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Growing {
    QWidget* widget;
    QRect designed;
  };
  QSize designSize_;
  std::vector<Growing> growing_;
};

// The client area fills the window under its menu bar. When the window
// would not fit on the screen, it opens as large as fits and its client
// area scrolls, so that every control, OK and Cancel too, stays reachable.
void PlaceClient(QDialog* window, ClientArea* client, const DialogTemplate& dialog);

}  // namespace vertora
