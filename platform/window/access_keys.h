// Access keys: Alt and a letter of a label, radio, button or tab moves the
// focus to it (a label's to its field) or presses it. Each window chooses
// its own, so that no two things on show at once share a key; the text a
// user reads stays as written, the key only underlined.
#pragma once

#include <QChar>
#include <QSet>
#include <QString>
#include <optional>

class QMenuBar;
class QWidget;

namespace vertora {

class AccessKeys {
 public:
  // The menu titles' keys are taken from the start.
  explicit AccessKeys(const QMenuBar* menuBar = nullptr);

  // A free key for `text`, then taken: the first letter or digit of a word,
  // else any other of its letters or digits; none when every one is taken.
  std::optional<QChar> choose(const QString& text);

 private:
  QSet<QChar> taken_;  // lower case
};

// `text` as a widget shows it: its own '&'s doubled, and '&' before the
// first word-initial `key` (else the first `key` anywhere).
QString WithAccessKey(const QString& text, std::optional<QChar> key);

// Gives the label, radio or button `widget` the key, kept for every text
// the program sets on it later.
void SetAccessKey(QWidget* widget, QChar key);
// The key given to `widget`, if any.
std::optional<QChar> AccessKeyOf(const QWidget* widget);

// From now on, Alt and a letter or digit that is no access key of the
// window does nothing in a text field (Qt would type the character).
void KeepUnusedAccessKeysOutOfFields();

}  // namespace vertora
