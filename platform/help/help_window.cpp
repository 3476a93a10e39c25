#include "platform/help/help_window.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include "app/catalogue.h"
#include "app/manual.h"
#include "platform/help/keys_page.h"
#include "platform/window/command_keys.h"
#include "platform/window/screen_room.h"

namespace vertora {
namespace {

constexpr int kClassNameRole = Qt::UserRole;
constexpr int kPageTextRole = Qt::UserRole + 1;  // the page's words, lower case, to search

QString NotFoundPage(const QString& page) {
  return QStringLiteral(
             "<html><body><h1>No such page</h1><p>The manual has no page named %1.</p>"
             "<p><a href=\"%2\">Contents</a></p></body></html>")
      .arg(page.toHtmlEscaped(), QString::fromLatin1(kContentsPage));
}

// The pages' own style and search script are for browsers; this window takes
// the desktop's font and palette, and has a search of its own. Qt's rich
// text reads neither system colours such as Canvas nor scripts.
QString ForTheWindow(const std::string& html) {
  static const QRegularExpression browserOnly(QStringLiteral("<(style|script)>.*?</\\1>"),
                                              QRegularExpression::DotMatchesEverythingOption);
  return QString::fromStdString(html).remove(browserOnly);
}

QString PageHtml(const QString& page) {
  if (page == QLatin1String(kContentsPage)) return ForTheWindow(ManualIndexHtml());
  if (page == QLatin1String(kKeysPage)) return KeysPageHtml();
  if (page.endsWith(QLatin1String(".html"))) {
    const std::string html = ManualPageHtml(page.chopped(5).toStdString());
    if (!html.empty()) return ForTheWindow(html);
  }
  return NotFoundPage(page);
}

QString PlainWords(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText().toLower();
}

QPointer<HelpWindow>& TheHelpWindow() {
  static QPointer<HelpWindow> window;
  return window;
}

// When `window`, a dialog opened over another window, closes, the help goes
// over that other window as it was: closing goal seek, say, leaves open the
// page being read (a child window would go with its dialog).
void StayOpenAfter(QWidget* window, HelpWindow* help) {
  auto* dialog = qobject_cast<QDialog*>(window);
  if (dialog == nullptr || dialog->parentWidget() == nullptr) return;
  QObject::connect(dialog, &QDialog::finished, help, [dialog, help] {
    if (help->parentWidget() != dialog) return;
    const bool shown = help->isVisible();
    help->setParent(dialog->parentWidget()->window(), help->windowFlags());
    if (shown) help->show();
  });
}

}  // namespace

ManualBrowser::ManualBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(true);
  setOpenExternalLinks(false);
}

// Every page is made in memory; nothing is read from files.
QVariant ManualBrowser::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::HtmlResource) return {};
  return PageHtml(name.fileName());
}

HelpWindow::HelpWindow(QWidget* owner)
    : QDialog(owner),
      search_(new QLineEdit(this)),
      forms_(new QListWidget(this)),
      browser_(new ManualBrowser(this)),
      back_(new QPushButton(QStringLiteral("Back"), this)),
      forward_(new QPushButton(QStringLiteral("Forward"), this)),
      contents_(new QPushButton(QStringLiteral("Contents"), this)) {
  setWindowTitle(QStringLiteral("Vertora Help"));
  setAccessibleName(QStringLiteral("Vertora Help"));
  setSizeGripEnabled(true);

  // The keys as window actions: a button's own shortcut needs its mnemonic's
  // context, and these work wherever the focus is in the window.
  const auto giveKeys = [this](QPushButton* button, QKeyCombination keys) {
    auto* action = new QAction(this);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, button, &QPushButton::click);
    addAction(action);
    button->setAccessibleName(button->text());
    button->setToolTip(QStringLiteral("%1 (%2)").arg(
        button->text(), QKeySequence(keys).toString(QKeySequence::NativeText)));
  };
  giveKeys(back_, Qt::ALT | Qt::Key_Left);
  giveKeys(forward_, Qt::ALT | Qt::Key_Right);
  giveKeys(contents_, Qt::ALT | Qt::Key_Home);
  for (QPushButton* button : {back_, forward_, contents_}) button->setAutoDefault(false);
  back_->setEnabled(false);
  forward_->setEnabled(false);

  search_->setAccessibleName(QStringLiteral("Find a form"));
  search_->setPlaceholderText(QStringLiteral("Find a form (%1)")
                                  .arg(QKeySequence(kFindKeys).toString(QKeySequence::NativeText)));
  search_->setClearButtonEnabled(true);
  auto* find = new QAction(this);
  find->setShortcut(kFindKeys);
  connect(find, &QAction::triggered, search_, [this] {
    search_->setFocus(Qt::ShortcutFocusReason);
    search_->selectAll();
  });
  addAction(find);

  forms_->setAccessibleName(QStringLiteral("Forms"));
  for (const FormSpec* form : AllForms()) {
    auto* item = new QListWidgetItem(QString::fromStdString(std::string(form->caption)), forms_);
    const QString className = QString::fromStdString(std::string(form->className));
    item->setData(kClassNameRole, className);
    item->setData(kPageTextRole,
                  PlainWords(QString::fromStdString(ManualPageHtml(form->className))));
  }

  browser_->setAccessibleName(QStringLiteral("Manual page"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addWidget(contents_);
  buttons->addWidget(search_, 1);
  auto* split = new QSplitter(this);
  split->addWidget(forms_);
  split->addWidget(browser_);
  split->setStretchFactor(1, 1);
  split->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(split, 1);
  // Keyboard order as the eye reads it: the search, its list, the page.
  setTabOrder(back_, forward_);
  setTabOrder(forward_, contents_);
  setTabOrder(contents_, search_);
  setTabOrder(search_, forms_);
  setTabOrder(forms_, browser_);

  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(contents_, &QPushButton::clicked, this,
          [this] { showPage(QString::fromLatin1(kContentsPage)); });
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Vertora Help")
                                   : QStringLiteral("%1 - Vertora Help").arg(title));
    browser_->setAccessibleDescription(title);
  });
  connect(search_, &QLineEdit::textChanged, this, &HelpWindow::filterForms);
  // Enter in the search opens the first form it found.
  connect(search_, &QLineEdit::returnPressed, this, [this] {
    for (int row = 0; row < forms_->count(); ++row) {
      if (!forms_->item(row)->isHidden()) {
        forms_->setCurrentRow(row);
        openForm(forms_->item(row));
        return;
      }
    }
  });
  connect(forms_, &QListWidget::itemActivated, this, &HelpWindow::openForm);

  // The list as wide as its longest caption, the page the rest.
  const QFontMetrics metrics(font());
  const int listWidth = forms_->sizeHintForColumn(0) + 2 * forms_->frameWidth() +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                        metrics.averageCharWidth();
  const int pageWidth = metrics.averageCharWidth() * 80;
  split->setSizes({listWidth, pageWidth});
  resize(QSize(listWidth + pageWidth + metrics.averageCharWidth() * 4, metrics.height() * 36)
             .boundedTo(AvailableRoom(this)));
}

void HelpWindow::showPage(const QString& page) {
  browser_->setSource(QUrl(page), QTextDocument::HtmlResource);
}

QString HelpWindow::page() const {
  return browser_->source().fileName();
}

// Every word typed must be in the form's caption or its page.
void HelpWindow::filterForms(const QString& words) {
  const QStringList wanted = words.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (int row = 0; row < forms_->count(); ++row) {
    QListWidgetItem* item = forms_->item(row);
    const QString caption = item->text().toLower();
    const QString text = item->data(kPageTextRole).toString();
    const bool found = std::ranges::all_of(
        wanted, [&](const QString& word) { return caption.contains(word) || text.contains(word); });
    item->setHidden(!found);
  }
}

void HelpWindow::openForm(const QListWidgetItem* item) {
  if (item == nullptr) return;
  showPage(
      QString::fromStdString(ManualPageName(item->data(kClassNameRole).toString().toStdString())));
}

HelpWindow* ShowHelpPage(const QString& page, QWidget* owner) {
  QWidget* window = owner != nullptr ? owner->window() : nullptr;
  QPointer<HelpWindow>& help = TheHelpWindow();
  // Over the window that asked, so that a modal window there leaves it usable.
  if (help == nullptr) {
    help = new HelpWindow(window);
    StayOpenAfter(window, help);
  } else if (help->parentWidget() != window) {
    help->setParent(window, help->windowFlags());
    StayOpenAfter(window, help);
  }
  help->showPage(page);
  // On the page, for a screen reader to read it.
  help->browser()->setFocus(Qt::OtherFocusReason);
  help->show();
  help->raise();
  help->activateWindow();
  return help;
}

HelpWindow* ShowFormHelp(std::string_view className, QWidget* owner) {
  return ShowHelpPage(QString::fromStdString(ManualPageName(className)), owner);
}

HelpWindow* OpenHelpWindow() {
  HelpWindow* help = TheHelpWindow();
  return help != nullptr && help->isVisible() ? help : nullptr;
}

}  // namespace vertora
