#include "platform/window/focus_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace vertora {
namespace {

// Sends each key press of the widgets it watches to `step`, which says how
// far to move in the ring of widgets (0: the key is not handled here).
class RingKeys : public QObject {
 public:
  using Step = std::function<int(const QKeyEvent& key, const QWidget& at)>;
  using Arrive = std::function<void(QWidget& target)>;

  RingKeys(const std::vector<QWidget*>& ring, Step step, Arrive arrive, QObject* owner)
      : QObject(owner), step_(std::move(step)), arrive_(std::move(arrive)) {
    for (QWidget* widget : ring) {
      ring_.emplace_back(widget);
      widget->installEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto at = std::find(ring_.begin(), ring_.end(), widget);
    if (widget == nullptr || at == ring_.end()) return false;
    const int step = step_(*static_cast<QKeyEvent*>(event), *widget);
    if (step == 0) return false;
    const auto count = std::ssize(ring_);
    auto index = at - ring_.begin();
    // The next one that can take the focus; the widget itself when none can.
    for (qsizetype tried = 1; tried <= count; ++tried) {
      index = ((index + step) % count + count) % count;
      QWidget* target = ring_[size_t(index)];
      if (target != nullptr && target->isVisible() && target->isEnabled()) {
        arrive_(*target);
        break;
      }
    }
    return true;
  }

 private:
  std::vector<QPointer<QWidget>> ring_;
  Step step_;
  Arrive arrive_;
};

// Keypad keys count as the keys they stand for; any other modifier leaves
// the key to the widget.
bool Plain(const QKeyEvent& key) {
  return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsEnter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && Plain(key);
}

// Hands Enter on the widgets it watches to their window, whose default
// button it presses, before a platform theme's button keys can take it.
class EnterToWindow : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !IsEnter(*static_cast<QKeyEvent*>(event)))
      return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    QKeyEvent forwarded(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
    QCoreApplication::sendEvent(static_cast<QWidget*>(watched)->window(), &forwarded);
    return true;
  }
};

class ProgramKeys : public QObject {
 public:
  ProgramKeys(KeyTaker take, QObject* owner) : QObject(owner), take_(std::move(take)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::KeyPress && take_(*watched, *static_cast<QKeyEvent*>(event));
  }

 private:
  KeyTaker take_;
};

}  // namespace

void CheckRadiosWithArrows(const std::vector<QAbstractButton*>& radios, QObject* owner) {
  const auto step = [](const QKeyEvent& key, const QWidget& at) {
    if (!Plain(key)) return 0;
    const int forward = at.layoutDirection() == Qt::RightToLeft ? Qt::Key_Left : Qt::Key_Right;
    const int backward = forward == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right;
    if (key.key() == Qt::Key_Down || key.key() == forward) return 1;
    if (key.key() == Qt::Key_Up || key.key() == backward) return -1;
    return 0;
  };
  const auto arrive = [](QWidget& target) {
    static_cast<QAbstractButton&>(target).setChecked(true);
    target.setFocus(Qt::TabFocusReason);
  };
  new RingKeys(std::vector<QWidget*>(radios.begin(), radios.end()), step, arrive, owner);
  auto* enter = new EnterToWindow(owner);
  for (QAbstractButton* radio : radios) radio->installEventFilter(enter);
}

void EnterMovesToNextInput(const std::vector<QWidget*>& inputs, QObject* owner) {
  const auto step = [](const QKeyEvent& key, const QWidget& /*at*/) {
    return IsEnter(key) ? 1 : 0;
  };
  const auto arrive = [](QWidget& target) { target.setFocus(Qt::TabFocusReason); };
  new RingKeys(inputs, step, arrive, owner);
}

void TakeKeysFirst(KeyTaker take, QObject* owner) {
  new ProgramKeys(std::move(take), owner);
}

}  // namespace vertora
