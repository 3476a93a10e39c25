// The text of Explain in a window: read-only, Copy as plain text, Close.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

namespace vertora {

class ExplainDialog : public QDialog {
  Q_OBJECT

 public:
  // `caption` names the form the figures are of.
  ExplainDialog(const QString& caption, const QString& text, QWidget* owner);

  QPlainTextEdit* textView() const { return text_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* closeButton() const { return close_; }

  // Puts the whole text on the clipboard as plain text.
  void copy() const;

 private:
  QPlainTextEdit* text_;
  QPushButton* copy_;
  QPushButton* close_;
};

}  // namespace vertora
