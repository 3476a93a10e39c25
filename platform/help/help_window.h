// The program's manual in a window of its own: a form's page, the contents,
// the page of keys. Its pages come from app/manual.h in memory; links
// between them go by page name, with Back and Forward. One help window
// serves the whole run: asking again brings it to the front on the page.
#pragma once

#include <QDialog>
#include <QString>
#include <QTextBrowser>
#include <string_view>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vertora {

// The page names the window knows beside the forms' ManualPageName.
inline constexpr char kContentsPage[] = "index.html";
inline constexpr char kKeysPage[] = "keys.html";

// Reads a page name ("ROA_3_2.html", "index.html") as the manual's HTML.
class ManualBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit ManualBrowser(QWidget* parent);
  QVariant loadResource(int type, const QUrl& name) override;
};

class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* owner);

  // Shows `page` (a page name), adding it to the history.
  void showPage(const QString& page);
  // The page shown: its page name.
  QString page() const;

  ManualBrowser* browser() const { return browser_; }
  QLineEdit* search() const { return search_; }
  QListWidget* forms() const { return forms_; }
  QPushButton* backButton() const { return back_; }
  QPushButton* forwardButton() const { return forward_; }
  QPushButton* contentsButton() const { return contents_; }

 private:
  void filterForms(const QString& words);
  void openForm(const QListWidgetItem* item);

  QLineEdit* search_;
  QListWidget* forms_;
  ManualBrowser* browser_;
  QPushButton* back_;
  QPushButton* forward_;
  QPushButton* contents_;
};

// The one help window, over `owner`'s window, showing `page`; made the
// first time. Returns it shown and active.
HelpWindow* ShowHelpPage(const QString& page, QWidget* owner);
// The page of a form, by its class name.
HelpWindow* ShowFormHelp(std::string_view className, QWidget* owner);
// The help window if one is open now; nullptr otherwise.
HelpWindow* OpenHelpWindow();

}  // namespace vertora
