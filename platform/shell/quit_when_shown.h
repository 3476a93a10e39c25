// Start-up measured alone (bench/startup.sh, callgrind): with the variable
// VERTORA_QUIT_WHEN_SHOWN set, a program closes its first window once that
// has painted, and so ends. Qt only, so the bare window measured beside the
// program uses it too.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace vertora {

class QuitWhenShown : public QObject {
 public:
  QuitWhenShown() {
    if (qEnvironmentVariableIsSet("VERTORA_QUIT_WHEN_SHOWN")) qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Paint || widget == nullptr || !widget->isVisible()) return false;
    qApp->removeEventFilter(this);
    // Once the painting under way has ended.
    QWidget* window = widget->window();
    QTimer::singleShot(0, window, [window] { window->close(); });
    return false;
  }
};

}  // namespace vertora
