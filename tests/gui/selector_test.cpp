// The selector window on Qt: tabs, pages, selections and the forms OK opens.
#include "app/selector.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "app/catalogue.h"
#include "forms/choice_menu.h"
#include "platform/window/tab_control.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

class SelectorWindowTest : public testing::Test {
 protected:
  SelectorWindowTest() : window(BuildWindow(kSelectorTemplateId)) {}

  QWidget* selector() const { return window.host->widget(); }
  TabControl* tabs() const {
    return qobject_cast<TabControl*>(window.host->control(kTabControlId));
  }
  QWidget* page(int index) const { return tabs()->pageHost(index).widget(); }
  QRadioButton* radio(int tab, int id) const {
    return qobject_cast<QRadioButton*>(tabs()->pageHost(tab).control(id));
  }
  void clickTab(int index) const {
    ClickAt(tabs()->tabBar(), tabs()->tabBar()->tabRect(index).center());
  }
  int pageOnShow() const {
    int shown = -1;
    for (int index = 0; index < kPageCount; ++index) {
      if (page(index)->isVisible()) {
        EXPECT_EQ(shown, -1) << "two pages on show";
        shown = index;
      }
    }
    return shown;
  }

  BuiltWindow window;
};

TEST_F(SelectorWindowTest, StartsOnPageZeroWithSixTabsAndNothingSelected) {
  EXPECT_EQ(selector()->windowTitle(), "VERTORA");
  // Alt and the tab's number picks it.
  const QStringList texts = {"&1. Enterprise financial ratios",
                             "&2. Staff accounting",
                             "&3. Solvency ratios",
                             "&4. Enterprise economics",
                             "&5. Discounting \\ Project economics \\ Mortgage calc.",
                             "&6. Financial calculator"};
  ASSERT_EQ(tabs()->tabBar()->count(), kPageCount);
  for (int index = 0; index < kPageCount; ++index) {
    EXPECT_EQ(tabs()->tabBar()->tabText(index), texts[index]);
  }
  EXPECT_EQ(tabs()->tabBar()->currentIndex(), 0);
  EXPECT_EQ(pageOnShow(), 0);
  EXPECT_EQ(CurrentPageIndex, 0);
  EXPECT_EQ(selector()->focusWidget(), tabs()->tabBar());

  for (int index = 0; index < kPageCount; ++index) {
    SCOPED_TRACE(index);
    const QList<QRadioButton*> radios = page(index)->findChildren<QRadioButton*>();
    EXPECT_FALSE(radios.isEmpty());
    for (const QRadioButton* button : radios) {
      EXPECT_FALSE(button->isChecked());
      // The tab control cuts the page: nothing may lie beyond what it shows.
      EXPECT_TRUE(page(index)->rect().contains(button->geometry())) << button->text().toStdString();
    }
  }
}

TEST_F(SelectorWindowTest, ThePageOnShowFollowsTheTabByMouseAndKeyboard) {
  clickTab(2);
  EXPECT_EQ(pageOnShow(), 2);
  EXPECT_EQ(CurrentPageIndex, 2);
  radio(2, 1010)->click();

  clickTab(2);  // the tab on show again: nothing changes
  EXPECT_EQ(pageOnShow(), 2);
  PressKey(tabs()->tabBar(), Qt::Key_Right);
  EXPECT_EQ(pageOnShow(), 3);
  EXPECT_EQ(CurrentPageIndex, 3);
  PressKey(tabs()->tabBar(), Qt::Key_Left);
  PressKey(tabs()->tabBar(), Qt::Key_Left);
  EXPECT_EQ(pageOnShow(), 1);

  clickTab(2);
  EXPECT_EQ(pageOnShow(), 2);
  EXPECT_TRUE(radio(2, 1010)->isChecked());
  radio(2, 1012)->click();
  EXPECT_FALSE(radio(2, 1010)->isChecked()) << "one group per page";
  EXPECT_TRUE(radio(2, 1012)->isChecked());
}

TEST_F(SelectorWindowTest, OkWithNothingSelectedOpensNothingAndSaysSo) {
  ModalDriver driver;
  driver.expectMessage("VERTORA", QString::fromUtf16(kNothingChosenText));
  driver.expectMessage("VERTORA", QString::fromUtf16(kNothingChosenText));
  ClickButton(selector(), kOkButton);
  PressKey(radio(0, 1007), Qt::Key_Return);
  EXPECT_TRUE(selector()->isVisible());
}

// Tab visits the tab strip, the page's radio group as one stop (its checked
// item, else its first), OK and Cancel; the arrows move the choice, as in
// every desktop: Tab, Down, Enter opens the second item on a fresh start.
TEST_F(SelectorWindowTest, TabReachesTheRadioGroupOnceAndArrowsMoveTheChoice) {
  QWidget* first = radio(0, 1007);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TabStops(tabs()->tabBar()),
            (std::vector<QWidget*>{tabs()->tabBar(), first, window.host->control(kOkButton),
                                   window.host->control(kCancelButton)}));
  PressKey(tabs()->tabBar(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), first);
  EXPECT_FALSE(radio(0, 1007)->isChecked()) << "Tab alone chooses nothing";
  PressKey(first, Qt::Key_Down);
  EXPECT_TRUE(radio(0, 1008)->isChecked()) << "arrows move the choice";
  EXPECT_EQ(QApplication::focusWidget(), radio(0, 1008));
  EXPECT_EQ(TabStops(tabs()->tabBar())[1], radio(0, 1008)) << "the checked item is the stop";
  PressKey(radio(0, 1008), Qt::Key_Up);
  PressKey(radio(0, 1007), Qt::Key_Up);
  EXPECT_TRUE(radio(0, 1014)->isChecked()) << "Up from the first goes round to the last";
  PressKey(radio(0, 1014), Qt::Key_Right);
  EXPECT_TRUE(radio(0, 1007)->isChecked()) << "and Right from the last to the first";

  clickTab(3);
  radio(3, 1012)->click();
  EXPECT_EQ(TabStops(tabs()->tabBar())[1], radio(3, 1012)) << "only the page on show counts";
}

// A page in two columns is read down the first column, then the second:
// by the arrows, by Tab's group order and by a screen reader's child order.
TEST_F(SelectorWindowTest, ArrowsAndScreenReadersReadTwoColumnsInTheirNumberedOrder) {
  struct Step {
    int tab, from, key, to;
  };
  const Step steps[] = {
      {3, 1013, Qt::Key_Down, 1028},  // 5. -> 6. Cost of capital, placed last in the template
      {3, 1028, Qt::Key_Down, 1014},  // 6. -> 7.
      {3, 1018, Qt::Key_Down, 1019},  // 10., the foot of the first column -> 11., the top of the
                                      // second
      {3, 1019, Qt::Key_Up, 1018},
      {3, 1027, Qt::Key_Down, 1009},  // 19. -> 1.
      {4, 1015, Qt::Key_Down, 1016},  // 6. Compounding -> 7. Mortgage calculator, beside 1.
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.from);
    clickTab(step.tab);
    radio(step.tab, step.from)->click();
    radio(step.tab, step.from)->setFocus();
    PressKey(radio(step.tab, step.from), step.key);
    EXPECT_TRUE(radio(step.tab, step.to)->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), radio(step.tab, step.to));
  }
  for (int tab = 0; tab < kPageCount; ++tab) {
    SCOPED_TRACE(tab);
    const auto* group = page(tab)->findChild<QGroupBox*>();
    QStringList read;
    for (const QObject* child : group->children()) {
      if (const auto* button = qobject_cast<const QRadioButton*>(child))
        read << button->accessibleName();
    }
    QStringList numbered = read;
    // Their texts begin with their numbers: "6. Cost of capital".
    std::ranges::sort(numbered, {},
                      [](const QString& text) { return text.section(u'.', 0, 0).toInt(); });
    EXPECT_EQ(read, numbered);
  }
}

TEST_F(SelectorWindowTest, RadiosAreInsideTheGroupBoxThatFramesThem) {
  for (int index = 0; index < kPageCount; ++index) {
    for (const QRadioButton* button : page(index)->findChildren<QRadioButton*>()) {
      EXPECT_NE(qobject_cast<QGroupBox*>(button->parentWidget()), nullptr)
          << button->text().toStdString();
    }
  }
}

// Ctrl+Tab and Ctrl+Page Down go to the next tab, with Shift or Page Up to
// the previous one, around the ends, wherever the focus is; the focus in a
// page goes with it to the new page.
TEST_F(SelectorWindowTest, ControlKeysSwitchTabsFromAnywhere) {
  const int last = tabs()->tabBar()->count() - 1;
  QWidget* ok = window.host->control(kOkButton);
  ok->setFocus();
  PressKey(ok, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pageOnShow(), 1);
  PressKey(ok, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(pageOnShow(), 2);
  PressKey(ok, Qt::Key_PageUp, Qt::ControlModifier);
  PressKey(ok, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pageOnShow(), 0);
  PressKey(ok, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(pageOnShow(), last);
  PressKey(ok, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pageOnShow(), 0);
  EXPECT_EQ(QApplication::focusWidget(), ok);

  radio(0, 1007)->setFocus();
  PressKey(radio(0, 1007), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(pageOnShow(), 1);
  EXPECT_EQ(QApplication::focusWidget(), TabStops(tabs()->tabBar())[1]);
  EXPECT_TRUE(page(1)->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(SelectorWindowTest, EscapeInAPageClosesTheSelector) {
  PressKey(radio(0, 1007), Qt::Key_Escape);
  EXPECT_FALSE(selector()->isVisible());
}

struct Choice {
  int tab;
  int radio;
  int form;
};

void PrintTo(const Choice& choice, std::ostream* out) {
  *out << "tab " << choice.tab << " radio " << choice.radio << " form " << choice.form;
}

class SelectorChoiceTest : public SelectorWindowTest, public testing::WithParamInterface<Choice> {};

// OK, or Enter on the page, opens the form chosen on the page on show,
// always from empty fields; afterwards page and selection are as they were.
TEST_P(SelectorChoiceTest, OpensTheChosenFormAndKeepsTheChoice) {
  const Choice choice = GetParam();
  if (FindDialogTemplate(choice.form) == nullptr) GTEST_SKIP() << "template not built yet";
  clickTab(choice.tab);
  radio(choice.tab, choice.radio)->click();

  ModalDriver driver;
  QStringList firstInputs;
  const auto typeAndCancel = [&](QWidget* form) {
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
      EXPECT_TRUE(field->text().isEmpty());
      if (!field->isReadOnly()) field->setText("12");
    }
    ClickButton(form, kCancelButton);
  };
  driver.expectWindow(choice.form, typeAndCancel);
  driver.expectWindow(choice.form, [](QWidget* form) {
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) EXPECT_TRUE(field->text().isEmpty());
    PressKey(form, Qt::Key_Escape);
  });
  ClickButton(selector(), kOkButton);
  EXPECT_EQ(pageOnShow(), choice.tab);
  EXPECT_TRUE(radio(choice.tab, choice.radio)->isChecked());

  PressKey(radio(choice.tab, choice.radio), Qt::Key_Return);
  EXPECT_EQ(pageOnShow(), choice.tab);
  EXPECT_TRUE(radio(choice.tab, choice.radio)->isChecked());
  EXPECT_TRUE(selector()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Radio1010, SelectorChoiceTest,
                         testing::Values(Choice{0, 1010, 329}, Choice{3, 1010, 342},
                                         Choice{4, 1010, 360}),
                         [](const testing::TestParamInfo<Choice>& info) {
                           return "Page" + std::to_string(info.param.tab);
                         });

// The financial calculator's solvers write what they solve into its own
// field, where the next solve reads it.
TEST_F(SelectorWindowTest, TheSixthTabOpensSolversThatChainTheirAnswers) {
  const auto field = [](QWidget* form, int id) {
    return qobject_cast<QLineEdit*>(HostOf(form).control(id));
  };
  clickTab(5);
  radio(5, 1010)->click();
  ModalDriver driver;
  driver.expectWindow(371, [&](QWidget* form) {
    for (const auto& [id, text] :
         {std::pair{1511, "360"}, {1512, "6"}, {1513, "200000"}, {1515, "0"}}) {
      TypeText(field(form, id), text);
    }
    ClickButton(form, 14);  // Solve PMT
    EXPECT_EQ(field(form, 1514)->text(), "-1199.10");
    field(form, 1511)->clear();
    ClickButton(form, 11);  // Solve N, from the full payment behind the text just shown
    EXPECT_EQ(field(form, 1511)->text(), "360.0000");
    ClickButton(form, kCancelButton);
  });
  ClickButton(selector(), kOkButton);

  radio(5, 1011)->click();
  driver.expectWindow(372, [&](QWidget* form) {
    TypeText(field(form, 1531), "12");
    TypeText(field(form, 1532), "12");
    ClickButton(form, 22);  // Solve effective
    EXPECT_EQ(field(form, 1533)->text(), "12.6825");
    field(form, 1531)->clear();
    ClickButton(form, 21);  // Solve nominal, back from it
    EXPECT_EQ(field(form, 1531)->text(), "12.0000");
    ClickButton(form, kCancelButton);
  });
  ClickButton(selector(), kOkButton);
}

// A list of cash flows typed line by line into the multi-line field: OK
// shows every measure, and the IRR that is not unique says so.
TEST_F(SelectorWindowTest, TheCashFlowFormsReadTheirListsFromTheWindow) {
  const auto result = [](QWidget* form, int id) {
    return QString::fromStdU16String(HostOf(form).itemText(id));
  };
  const auto typeList = [](QWidget* form, int id, const QString& text) {
    auto* list = qobject_cast<QPlainTextEdit*>(HostOf(form).control(id));
    ASSERT_NE(list, nullptr);
    list->setFocus();
    for (const QString& line : text.split(u'\n')) {
      TypeText(list, line);
      PressKey(list, Qt::Key_Return);  // a new line in the list, not OK
    }
  };
  clickTab(5);
  radio(5, 1012)->click();
  ModalDriver driver;
  driver.expectWindow(373, [&](QWidget* form) {
    TypeText(qobject_cast<QLineEdit*>(HostOf(form).control(1561)), "12");
    typeList(form, 1562, "-100\n230\n-132");
    EXPECT_EQ(result(form, 1565), "");  // Enter in the list pressed nothing
    driver.expectMessage("NOTE",
                         "The IRR is not unique: the value is zero at 10.0000; 20.0000 %. "
                         "Let the net present value or MIRR decide.");
    ClickButton(form, kOkButton);
    EXPECT_EQ(result(form, 1567), "10.0000");
    EXPECT_EQ(result(form, 1568), "10.0000; 20.0000");
    ClickButton(form, kCancelButton);
  });
  ClickButton(selector(), kOkButton);

  radio(5, 1013)->click();
  driver.expectWindow(374, [&](QWidget* form) {
    TypeText(qobject_cast<QLineEdit*>(HostOf(form).control(1581)), "9");
    typeList(form, 1582,
             "2008-01-01 -10000\n2008-03-01 2750\n2008-10-30 4250\n2009-02-15 3250\n"
             "2009-04-01 2750");
    ClickButton(form, kOkButton);
    EXPECT_EQ(result(form, 1583), "2086.65");
    EXPECT_EQ(result(form, 1584), "37.3363");
    EXPECT_EQ(result(form, 1586), "456");
    ClickButton(form, kCancelButton);
  });
  ClickButton(selector(), kOkButton);
}

}  // namespace
}  // namespace vertora::gui_test

namespace vertora::gui_test {
namespace {

// Items 8 to 12 of the sixth tab, each opened from its radio and run on a
// worked example typed into the window: a solve writes into its own field,
// and the next solve reads it from there.
TEST_F(SelectorWindowTest, TheSixthTabsEverydayWorksheetsSolveInTheirWindows) {
  struct Step {
    std::vector<std::pair<int, QString>> typed;  // field id, text ("" clears the field)
    int press;
    std::vector<std::pair<int, QString>> shown;  // field id, text
  };
  struct Worksheet {
    int radio;
    int templateId;
    std::vector<Step> steps;
  };
  const std::vector<Worksheet> worksheets = {
      {1017,
       378,
       {{{{1641, "2024-02-28"}, {1643, "2"}}, 42, {{1642, "2024-03-01"}, {1646, "Friday"}}},
        {{{1643, ""}}, 41, {{1643, "2"}, {1645, "Wednesday"}}}}},
      {1018,
       379,
       {{{{1661, "1,2\n2,4\n3,6"}, {1663, "4"}},
         kOkButton,
         {{1665, "3"}, {1676, "0.0000"}, {1677, "2.0000"}, {1678, "1.0000"}, {1680, "8.0000"}}}}},
      {1019,
       380,
       {{{{1701, "80"}, {1703, "20"}}, 52, {{1702, "100.00"}}}, {{}, 54, {{1704, "25.0000"}}}}},
      {1020,
       381,
       {{{{1721, "100"}, {1722, "121"}, {1724, "2"}}, 63, {{1723, "10.0000"}}},
        {{{1722, ""}}, 62, {{1722, "121.00"}}}}},
      {1021,
       382,
       {{{{1741, "3000"}, {1742, "15"}, {1743, "25"}, {1744, "0"}}, 75, {{1745, "300.0000"}}},
        {{{1743, ""}}, 73, {{1743, "25.00"}}}}},
  };
  clickTab(5);
  ModalDriver driver;
  for (const Worksheet& sheet : worksheets) {
    SCOPED_TRACE(sheet.templateId);
    radio(5, sheet.radio)->click();
    driver.expectWindow(sheet.templateId, [&](QWidget* form) {
      for (const Step& step : sheet.steps) {
        for (const auto& [id, text] : step.typed) {
          QWidget* control = HostOf(form).control(id);
          if (auto* line = qobject_cast<QLineEdit*>(control)) {
            line->clear();
            if (!text.isEmpty()) TypeText(line, text);
          } else if (auto* list = qobject_cast<QPlainTextEdit*>(control)) {
            list->setFocus();
            for (const QString& row : text.split(u'\n')) {
              TypeText(list, row);
              PressKey(list, Qt::Key_Return);  // a new line in the list
            }
          }
        }
        ClickButton(form, step.press);
        for (const auto& [id, text] : step.shown) {
          EXPECT_EQ(QString::fromStdU16String(HostOf(form).itemText(id)), text) << id;
        }
      }
      ClickButton(form, kCancelButton);
    });
    ClickButton(selector(), kOkButton);
  }
}

}  // namespace
}  // namespace vertora::gui_test
