#include "platform/help/explain_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/window/screen_room.h"

namespace vertora {

ExplainDialog::ExplainDialog(const QString& caption, const QString& text, QWidget* owner)
    : QDialog(owner), text_(new QPlainTextEdit(text, this)) {
  const QString title = QStringLiteral("Explain: %1").arg(caption);
  setWindowTitle(title);
  setAccessibleName(title);
  setSizeGripEnabled(true);

  text_->setReadOnly(true);
  // Selectable by keyboard too, so that a part of it can be copied.
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  text_->setTabChangesFocus(true);
  text_->setAccessibleName(QStringLiteral("Explanation"));
  text_->setAccessibleDescription(caption);

  auto* buttons = new QDialogButtonBox(this);
  copy_ = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
  close_ = buttons->addButton(QDialogButtonBox::Close);
  copy_->setAccessibleName(QStringLiteral("Copy the explanation"));
  connect(copy_, &QPushButton::clicked, this, &ExplainDialog::copy);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_, 1);
  layout->addWidget(buttons);

  // Room for the longest line as far as the screen allows (the text wraps
  // beyond it), and for every line, with the frames, margins and a scroll
  // bar around them.
  const QFontMetrics metrics(text_->font());
  const int character = metrics.averageCharWidth();
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  const QSize wanted(
      std::clamp(widest, 40 * character, 120 * character) + 8 * character,
      (std::clamp(lines, 4, 30) + 4) * metrics.lineSpacing() + buttons->sizeHint().height());
  resize(wanted.boundedTo(AvailableRoom(this)));
  text_->setFocus(Qt::OtherFocusReason);
}

void ExplainDialog::copy() const {
  QApplication::clipboard()->setText(text_->toPlainText());
}

}  // namespace vertora
