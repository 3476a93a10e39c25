// Access keys: how a key is chosen and shown, that no two keys on show at
// once clash in any window, and that Alt and the key acts.
#include "platform/window/access_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>

#include "app/selector.h"
#include "forms/dialog_template.h"
#include "platform/window/controls.h"
#include "platform/window/tab_control.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

struct KeyCase {
  QStringList taken;  // texts that chose their keys first
  QString text;
  QString shown;
};

TEST(AccessKeyChoice, PrefersAWordsFirstLetterAndNeverReusesOne) {
  const KeyCase cases[] = {
      {{}, "Net profit", "&Net profit"},
      {{"Number"}, "Net profit", "Net &profit"},
      {{"Number", "Price"}, "Net profit", "N&et profit"},
      {{}, "1. Staff accounting", "&1. Staff accounting"},
      {{"Fixed"}, "Profit & loss", "&Profit && loss"},  // its own '&' shows as one
      {{"Ab", "Ba"}, "ab", "ab"},                       // every letter taken: no key
      {{}, "(YYYY-MM-DD)", "(&YYYY-MM-DD)"},
      {{}, "%", "%"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    AccessKeys keys;
    for (const QString& earlier : c.taken) keys.choose(earlier);
    EXPECT_EQ(WithAccessKey(c.text, keys.choose(c.text)), c.shown);
  }
}

TEST(AccessKeyChoice, MenuTitlesKeepTheirKeys) {
  QMenuBar bar;
  bar.addMenu("&File");
  bar.addMenu("Save && &Quit");
  AccessKeys keys(&bar);
  EXPECT_EQ(keys.choose("File Quit Save"), QChar(u's'));
}

// The key a text gives as Qt reads it, e.g. "Alt+N"; empty for none.
QString KeyOf(const QString& text) {
  return QKeySequence::mnemonic(text).toString();
}

// Text with its key's '&' taken out and "&&" read as '&': what a user reads.
QString Read(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  return text;
}

// Keys in force in `window` as it shows now, each with what it belongs to.
std::multimap<QString, QString> KeysOnShow(QWidget* window) {
  std::multimap<QString, QString> keys;
  const auto add = [&keys](const QString& text) {
    if (const QString key = KeyOf(text); !key.isEmpty()) keys.emplace(key, text);
  };
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    for (const QAction* action : bar->actions()) add(action->text());
  }
  for (QTabBar* bar : window->findChildren<QTabBar*>()) {
    for (int tab = 0; tab < bar->count(); ++tab) add(bar->tabText(tab));
  }
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(button->text());
    auto* label = qobject_cast<QLabel*>(widget);
    if (label != nullptr && label->buddy() != nullptr) add(label->text());
  }
  return keys;
}

void ExpectNoClash(QWidget* window) {
  const std::multimap<QString, QString> keys = KeysOnShow(window);
  for (auto key = keys.begin(); key != keys.end(); key = keys.upper_bound(key->first)) {
    QStringList sharing;
    for (auto [at, end] = keys.equal_range(key->first); at != end; ++at) sharing << at->second;
    EXPECT_EQ(sharing.size(), 1) << key->first.toStdString() << " is shared by "
                                 << sharing.join(" | ").toStdString();
  }
}

class AccessKeysInWindow : public testing::TestWithParam<int> {};

TEST_P(AccessKeysInWindow, NoTwoKeysOnShowClashAndTheTextsReadAsWritten) {
  const BuiltWindow built = BuildWindow(GetParam());
  QWidget* window = built.host->widget();
  ExpectNoClash(window);
  // Every page of a tab control with the window around it.
  for (TabControl* tabs : window->findChildren<TabControl*>()) {
    for (int page = 1; page < tabs->tabBar()->count(); ++page) {
      SCOPED_TRACE(page);
      tabs->tabBar()->setCurrentIndex(page);
      ExpectNoClash(window);
    }
  }
  std::vector<QWidget*> controls = built.host->widgets();
  for (TabControl* tabs : window->findChildren<TabControl*>()) {
    for (int page = 0; page < tabs->tabBar()->count(); ++page) {
      const std::vector<QWidget*>& onPage = tabs->pageHost(page).widgets();
      controls.insert(controls.end(), onPage.begin(), onPage.end());
    }
  }
  for (QWidget* widget : controls) {
    QString shown;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) shown = button->text();
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy()) shown = label->text();
    if (shown.isEmpty()) continue;
    EXPECT_EQ(Read(shown).replace(u'\n', u' '), ControlText(widget).replace(u'\n', u' '));
  }
  // A window's default button always has its key.
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->isDefault() && !button->text().isEmpty()) {
      EXPECT_FALSE(KeyOf(button->text()).isEmpty()) << button->text().toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllWindows, AccessKeysInWindow, testing::ValuesIn(WindowTemplateIds()),
                         TemplateTestName);

// The key's letter in a shown text ("&Net profit" → 'N').
Qt::Key KeyLetter(const QString& shown) {
  const QString key = KeyOf(shown);
  return Qt::Key(QKeySequence(key.mid(key.lastIndexOf(u'+') + 1))[0].key());
}

TEST(AccessKeysAct, AltAndALabelsKeyFocusesItsFieldAndKeepsItThroughANewText) {
  const BuiltWindow built = BuildWindow(342);  // break-even in units, two sections
  QWidget* window = built.host->widget();
  const QList<QLabel*> labels = window->findChildren<QLabel*>();
  QLabel* revenue = nullptr;
  for (QLabel* label : labels) {
    if (label->buddy() != nullptr && Read(label->text()) == "Total sales revenue") revenue = label;
  }
  ASSERT_NE(revenue, nullptr);
  PressKey(QApplication::focusWidget(), KeyLetter(revenue->text()), Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), revenue->buddy());

  const QString before = revenue->text();
  SetControlText(revenue, "Total sales revenue");
  EXPECT_EQ(revenue->text(), before) << "a text set later keeps the key";
}

TEST(AccessKeysAct, AltAndANumberPicksATabAndAltAndARadiosKeyChecksIt) {
  const BuiltWindow built = BuildWindow(kSelectorTemplateId);
  QWidget* window = built.host->widget();
  auto* tabs = window->findChild<TabControl*>();
  ASSERT_NE(tabs, nullptr);
  PressKey(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
  EXPECT_EQ(tabs->tabBar()->currentIndex(), 2);

  QRadioButton* first = nullptr;
  for (QRadioButton* radio : tabs->pageHost(2).widget()->findChildren<QRadioButton*>()) {
    if (first == nullptr && !KeyOf(radio->text()).isEmpty()) first = radio;
  }
  ASSERT_NE(first, nullptr);
  PressKey(QApplication::focusWidget(), KeyLetter(first->text()), Qt::AltModifier);
  // A key clicks as the mouse would, the button shown down for a moment.
  EXPECT_TRUE(QTest::qWaitFor([first] { return first->isChecked(); }, 2000))
      << first->text().toStdString();
}

}  // namespace
}  // namespace vertora::gui_test
