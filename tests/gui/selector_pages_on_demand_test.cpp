// The selector builds a page's window the first time its tab shows: a page
// not yet shown is not built, and one shown by mouse or keyboard is built
// whole, with the access keys, Tab order and room it had when every page
// was built at start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "app/selector.h"
#include "platform/window/tab_control.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

TabControl* TabsOf(const BuiltWindow& selector) {
  return qobject_cast<TabControl*>(selector.host->control(kTabControlId));
}

// Every control of the page as a user reads it, its access key marked.
QStringList ShownTexts(QtDialogHost& page) {
  QStringList texts;
  for (const QWidget* widget : page.widgets()) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
  }
  return texts;
}

int RadiosIn(const DialogTemplate& page) {
  return int(std::ranges::count(page.controls, ControlKind::Radio, &ControlTemplate::kind));
}

// The window's Tab order as Qt follows it: the host's chain, in its order,
// wherever it starts.
std::vector<QWidget*> FocusChainOf(const QtDialogHost& host) {
  const std::vector<QWidget*>& chain = host.tabChain();
  std::vector<QWidget*> followed = {chain.front()};
  for (QWidget* next = chain.front()->nextInFocusChain(); next != chain.front();
       next = next->nextInFocusChain()) {
    if (std::ranges::find(chain, next) != chain.end()) followed.push_back(next);
  }
  return followed;
}

struct Way {
  const char* name;
  int page;  // the tab it shows, from page 0
  std::function<void(TabControl&)> show;
};

const std::vector<Way>& WaysToATab() {
  static const std::vector<Way> ways = {
      {"mouse", 3,
       [](TabControl& tabs) { ClickAt(tabs.tabBar(), tabs.tabBar()->tabRect(3).center()); }},
      {"Ctrl+Tab", 1,
       [](TabControl&) {
         PressKey(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
       }},
      {"Ctrl+PgDn", 1,
       [](TabControl&) {
         PressKey(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
       }},
      {"Ctrl+Shift+Tab", 5,
       [](TabControl&) {
         PressKey(QApplication::focusWidget(), Qt::Key_Backtab,
                  Qt::ControlModifier | Qt::ShiftModifier);
       }},
      {"Alt+5", 4,
       [](TabControl&) { PressKey(QApplication::focusWidget(), Qt::Key_5, Qt::AltModifier); }},
      {"arrow", 1, [](TabControl& tabs) { PressKey(tabs.tabBar(), Qt::Key_Right); }},
  };
  return ways;
}

TEST(SelectorPagesOnDemand, StartOnlyBuildsPageZeroAndTheWindowHasRoomForEveryPage) {
  const BuiltWindow selector = BuildWindow(kSelectorTemplateId);
  TabControl* tabs = TabsOf(selector);
  ASSERT_NE(tabs->builtPage(0), nullptr);
  for (int page = 1; page < kPageCount; ++page) EXPECT_EQ(tabs->builtPage(page), nullptr) << page;

  const QSize window = selector.host->widget()->size();
  const QSize room = tabs->sizeHint();
  for (int page = 0; page < kPageCount; ++page) {
    SCOPED_TRACE(page);
    tabs->tabBar()->setCurrentIndex(page);
    QApplication::processEvents();
    // The room the template promised is what the built page's items take.
    QWidget* shown = tabs->pageHost(page).widget();
    const QRect items = shown->childrenRect();
    EXPECT_EQ(shown->minimumSize(),
              QSize(items.right() + 1 + items.left(), items.bottom() + 1 + items.top()));
  }
  EXPECT_EQ(tabs->sizeHint(), room);
  EXPECT_EQ(selector.host->widget()->size(), window);
}

TEST(SelectorPagesOnDemand, APageShownByMouseOrKeyboardIsBuiltWholeWithItsKeysAndTabOrder) {
  // The reference: every page built before anything shows, as at start before.
  const BuiltWindow reference = BuildWindow(kSelectorTemplateId);
  for (int page = 0; page < kPageCount; ++page) TabsOf(reference)->pageHost(page);
  for (const Way& way : WaysToATab()) {
    SCOPED_TRACE(way.name);
    const BuiltWindow selector = BuildWindow(kSelectorTemplateId);
    TabControl* tabs = TabsOf(selector);
    ASSERT_EQ(QApplication::focusWidget(), tabs->tabBar());
    ASSERT_EQ(tabs->builtPage(way.page), nullptr);
    way.show(*tabs);
    ASSERT_EQ(tabs->tabBar()->currentIndex(), way.page);
    QtDialogHost* page = tabs->builtPage(way.page);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->widget()->isVisible());
    EXPECT_EQ(int(page->widget()->findChildren<QRadioButton*>().size()),
              RadiosIn(page->dialog().dialogTemplate()));
    EXPECT_EQ(ShownTexts(*page), ShownTexts(TabsOf(reference)->pageHost(way.page)));
    // Tab from the strip goes into the page; the chain Qt follows is the host's.
    EXPECT_EQ(FocusChainOf(*selector.host), selector.host->tabChain());
    PressKey(tabs->tabBar(), Qt::Key_Tab);
    EXPECT_TRUE(page->widget()->isAncestorOf(QApplication::focusWidget()));
    // The page's own keys act: Alt and its first radio's key checks it.
    QRadioButton* first = nullptr;
    for (QRadioButton* radio : page->widget()->findChildren<QRadioButton*>()) {
      if (first == nullptr && !QKeySequence::mnemonic(radio->text()).isEmpty()) first = radio;
    }
    ASSERT_NE(first, nullptr);
    const QKeySequence key = QKeySequence::mnemonic(first->text());
    PressKey(QApplication::focusWidget(), key[0].key(), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([first] { return first->isChecked(); }, 2000))
        << first->text().toStdString();
  }
}

TEST(SelectorPagesOnDemand, PagesBuiltInAnyOrderJoinTheTabOrderInTabOrder) {
  const BuiltWindow reference = BuildWindow(kSelectorTemplateId);
  for (int page = 0; page < kPageCount; ++page) TabsOf(reference)->pageHost(page);
  const BuiltWindow selector = BuildWindow(kSelectorTemplateId);
  for (const int page : {4, 2, 5, 1, 3}) TabsOf(selector)->tabBar()->setCurrentIndex(page);
  // The same controls, by the names of the widgets they lie in, in the same order.
  const auto named = [](const BuiltWindow& window) {
    QStringList names;
    for (const QWidget* widget : window.host->tabChain()) {
      QString path;
      for (const QWidget* in = widget; !in->isWindow(); in = in->parentWidget())
        path.prepend(in->objectName() + u'/');
      names << path;
    }
    return names;
  };
  EXPECT_EQ(named(selector), named(reference));
  EXPECT_EQ(FocusChainOf(*selector.host), selector.host->tabChain());
}

}  // namespace
}  // namespace vertora::gui_test
