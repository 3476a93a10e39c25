// The selector's tabs show their whole text, its underlined digit too,
// whatever style and font the desktop sets (run again at 16 pt and twice
// the scale, and under the styles a settings tool may choose).
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionTab>
#include <QTabBar>

#include "app/selector.h"
#include "platform/window/screen_room.h"
#include "platform/window/tab_control.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// What QTabBar gives its style to draw a tab with. The protected member is
// reached through a pointer to it, named here where access allows, and
// called on the bar itself (a cast to this class would be a bad downcast).
struct TabOption : QTabBar {
  static QStyleOptionTab Of(const QTabBar& bar, int index) {
    QStyleOptionTab option;
    constexpr auto initStyleOptionOf = &TabOption::initStyleOption;
    (bar.*initStyleOptionOf)(&option, index);
    return option;
  }
};

// The tabs whose text the style draws in less room than the text takes.
QStringList ClippedTabs(const QTabBar& bar) {
  QStringList clipped;
  for (int index = 0; index < bar.count(); ++index) {
    const QStyleOptionTab option = TabOption::Of(bar, index);
    const QRect room = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
    const int needed = bar.fontMetrics().size(Qt::TextShowMnemonic, option.text).width();
    if (room.width() < needed || room.left() < option.rect.left() ||
        room.right() > option.rect.right()) {
      clipped << QStringLiteral("%1: %2 px of %3").arg(option.text).arg(room.width()).arg(needed);
    }
  }
  return clipped;
}

// As a settings tool such as qt6ct sets them: the style, then the font and
// a dark palette once the program's windows are up, and perhaps a style
// sheet of the user's.
TEST(SelectorTabs, ShowTheirWholeTextUnderEveryStyleFontAndStyleSheet) {
  const QString runningStyle = QApplication::style()->name();
  const QFont runningFont = QApplication::font();
  const QPalette runningPalette = QApplication::palette();
  QFont large = runningFont;
  large.setPointSizeF(16);
  for (const QString& sheet : {QString(), QStringLiteral("QTabBar::tab { padding: 3px 9px; }")}) {
    for (const QString& style : QStyleFactory::keys()) {
      for (const bool later : {false, true}) {
        SCOPED_TRACE(
            (style + u' ' + sheet + (later ? " font set later" : " font set first")).toStdString());
        QApplication::setStyle(style);
        qApp->setStyleSheet(sheet);
        if (!later) QApplication::setFont(large);
        const BuiltWindow selector = BuildWindow(kSelectorTemplateId);
        if (later) {
          QApplication::setFont(large);
          QApplication::setPalette(DarkPalette());
          QApplication::processEvents();
        }
        const auto* tabs = qobject_cast<TabControl*>(selector.host->control(kTabControlId));
        EXPECT_EQ(ClippedTabs(*tabs->tabBar()).join(u'\n').toStdString(), "");
        qApp->setStyleSheet(QString());
        QApplication::setFont(runningFont);
        QApplication::setPalette(runningPalette);
      }
    }
  }
  QApplication::setStyle(runningStyle);
}

}  // namespace
}  // namespace vertora::gui_test

namespace vertora::gui_test {
namespace {

// Each page scrolls only the way its items do not fit, and not at all in
// a window the screen has room for.
TEST(SelectorPages, ScrollOnlyTheWayTheirItemsDoNotFit) {
  const BuiltWindow selector = BuildWindow(kSelectorTemplateId);
  QWidget* window = selector.host->widget();
  const bool roomy = window->height() < AvailableRoom(window).height() &&
                     window->width() < AvailableRoom(window).width();
  auto* tabs = qobject_cast<TabControl*>(selector.host->control(kTabControlId));
  for (int index = 0; index < tabs->tabBar()->count(); ++index) {
    SCOPED_TRACE(index);
    tabs->tabBar()->setCurrentIndex(index);
    QApplication::processEvents();  // the shown page lays out its scroll bars
    QWidget* page = tabs->pageHost(index).widget();
    const auto* view = qobject_cast<QScrollArea*>(page->parentWidget()->parentWidget());
    ASSERT_NE(view, nullptr);
    const QRect items = page->childrenRect();
    const QScrollBar* across = view->horizontalScrollBar();
    const QScrollBar* down = view->verticalScrollBar();
    const int acrossRoom = view->width() - (down->isVisible() ? down->width() : 0);
    const int downRoom = view->height() - (across->isVisible() ? across->height() : 0);
    EXPECT_EQ(across->isVisible(), items.right() >= acrossRoom)
        << items.right() << " " << acrossRoom;
    EXPECT_EQ(down->isVisible(), items.bottom() >= downRoom) << items.bottom() << " " << downRoom;
    if (roomy) {
      EXPECT_FALSE(across->isVisible() || down->isVisible()) << "a page scrolls";
    }
  }
}

}  // namespace
}  // namespace vertora::gui_test
