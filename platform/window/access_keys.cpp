/*
 * Gives each window's labels, radios, buttons and tabs distinct Alt keys and shows the chosen key
 * in their text. An AccessKeys object starts with the menu titles' keys taken and hands out each
 * further key once. WithAccessKey writes the key into a text as a '&' mark. SetAccessKey stores a
 * key on a widget and rebuilds its shown text from the text the program last set. A key filter,
 * installed once for the whole application, picks out Alt keys aimed at text fields.
 */
#include "platform/window/access_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVariant>
#include <QWidget>
#include <utility>

#include "platform/window/controls.h"
#include "platform/window/focus_keys.h"

namespace vertora {
namespace {

// Name of the widget property that holds the key, so every later SetControlText can show it again.
constexpr char kAccessKey[] = "vertoraAccessKey";

bool IsKeyChar(QChar c) {
  return c.isLetterOrNumber() && c.unicode() < 0x80;  // keys a keyboard types with Alt
}

bool StartsWord(const QString& text, qsizetype at) {
  return at == 0 || !text[at - 1].isLetterOrNumber();
}

// Where the key goes in `text`: a word's first character before any other.
qsizetype KeyPosition(const QString& text, QChar key) {
  qsizetype anywhere = -1;
  for (qsizetype at = 0; at < text.size(); ++at) {
    // Matches case-insensitively, so a key chosen in lower case finds a capital in the text.
    if (text[at].toLower() != key.toLower()) continue;
    if (StartsWord(text, at)) return at;
    // Only the first non-initial match is kept, as the fallback when no word starts with the key.
    if (anywhere < 0) anywhere = at;
  }
  return anywhere;
}

}  // namespace

AccessKeys::AccessKeys(const QMenuBar* menuBar) {
  if (menuBar == nullptr) return;
  for (const QAction* action : menuBar->actions()) {
    const QKeySequence key = QKeySequence::mnemonic(action->text());  // Alt and the key
    // key[0].key() drops the Alt modifier; stored in lower case, as choose compares.
    if (!key.isEmpty()) taken_.insert(QChar(key[0].key()).toLower());
  }
}

std::optional<QChar> AccessKeys::choose(const QString& text) {
  // The first pass takes word starts only, the second any letter or digit: with 'r' taken, "Rate"
  // gets 'a'.
  for (const bool wordStartsOnly : {true, false}) {
    for (qsizetype at = 0; at < text.size(); ++at) {
      const QChar c = text[at].toLower();
      if (!IsKeyChar(c) || taken_.contains(c)) continue;
      if (wordStartsOnly && !StartsWord(text, at)) continue;
      taken_.insert(c);
      return c;
    }
  }
  return std::nullopt;
}

QString WithAccessKey(const QString& text, std::optional<QChar> key) {
  const qsizetype at = key ? KeyPosition(text, *key) : -1;
  QString shown;
  shown.reserve(text.size() + 2);
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The mark goes before the key's character, so "Save & go" with 'g' becomes "Save && &go".
    if (i == at) shown += u'&';
    shown += text[i];
    if (text[i] == u'&') shown += u'&';
  }
  return shown;
}

void SetAccessKey(QWidget* widget, QChar key) {
  widget->setProperty(kAccessKey, QString(key));
  // Sets the current text again so the new key's mark shows at once.
  SetControlText(widget, ControlText(widget));
}

std::optional<QChar> AccessKeyOf(const QWidget* widget) {
  const QString key = widget->property(kAccessKey).toString();
  if (key.isEmpty()) return std::nullopt;
  return key.front();
}

void KeepUnusedAccessKeysOutOfFields() {
  static bool kept = false;
  // Only the first call installs the filter; later calls return here.
  if (std::exchange(kept, true)) return;
  // An access key of the window is a shortcut: it never reaches the field.
  const auto unused = [](QObject& receiver, const QKeyEvent& key) {
    const bool alt =
        (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) ==
        Qt::AltModifier;
    const bool textField = qobject_cast<QLineEdit*>(&receiver) != nullptr ||
                           qobject_cast<QPlainTextEdit*>(&receiver) != nullptr;
    return alt && textField && !key.text().isEmpty() && key.text().front().isPrint();
  };
  TakeKeysFirst(unused, qApp);
}

}  // namespace vertora
