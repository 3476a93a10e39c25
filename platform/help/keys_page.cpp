/*
 * Builds the keyboard-shortcuts page as HTML. It makes one table row for each entry of
 * kListedCommandKeys, then adds rows for what-if, goal seek and Compare, whose keys are defined
 * with their dialogs. A link back to the contents page ends the page.
 */
#include "platform/help/keys_page.h"

#include <QKeySequence>

#include "platform/help/help_window.h"
#include "platform/what_if/loan_compare_dialog.h"
#include "platform/what_if/what_if_dialogs.h"
#include "platform/window/command_keys.h"

namespace vertora {
namespace {

// Every cell is HTML-escaped, and the keys are shown in the platform's native text, as the menus
// show them.
QString Row(const QKeySequence& keys, const QString& command, const QString& where) {
  return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td><td>%3</td></tr>\n")
      .arg(keys.toString(QKeySequence::NativeText).toHtmlEscaped(), command.toHtmlEscaped(),
           where.toHtmlEscaped());
}

// The dialogs' shortcut strings are in portable form; parsing them here lets Row render them
// natively like the other rows.
QKeySequence Portable(const char* keys) {
  return QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText);
}

}  // namespace

QString KeysPageHtml() {
  QString rows;
  for (const ListedCommandKeys& listed : kListedCommandKeys) {
    rows += Row(QKeySequence(listed.keys), QString::fromUtf8(listed.command),
                QString::fromUtf8(listed.where));
  }
  // The form commands that keep their keys beside their dialogs.
  const QString formWindow = QStringLiteral("a form's window, and its schedule window");
  rows += Row(Portable(kWhatIfShortcut), QStringLiteral("What-if table"), formWindow);
  rows += Row(Portable(kGoalSeekShortcut), QStringLiteral("Goal seek"), formWindow);
  rows += Row(Portable(kCompareShortcut), QStringLiteral("Compare loans"),
              QStringLiteral("the loan planner's window, and its schedule window"));
  return QStringLiteral(
             "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
             "<title>Keyboard shortcuts</title></head>\n<body>\n<h1>Keyboard shortcuts</h1>\n"
             "<table cellpadding=\"4\">\n<tr><th align=\"left\">Keys</th>"
             "<th align=\"left\">Command</th><th align=\"left\">Where</th></tr>\n") +
         rows +
         QStringLiteral("</table>\n<p><a href=\"%1\">Contents</a></p>\n</body></html>\n")
             .arg(QString::fromLatin1(kContentsPage));
}

}  // namespace vertora
