// The whole program's run: start-up shows the selector, and the program
// ends when the selector closes, however it is closed.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>

#include "app/selector.h"
#include "platform/shell/vertora_app.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

// `onSelector` acts on the selector window and ends it.
void ExpectSelector(ModalDriver& driver, ModalDriver::Action onSelector) {
  driver.expectWindow(kSelectorTemplateId, [onSelector](QWidget* selector) {
    EXPECT_EQ(selector->windowTitle(), "VERTORA");
    EXPECT_NE(selector->findChild<QMenuBar*>(), nullptr);
    // A main window the desktop can minimise and match to its entry and icon.
    EXPECT_EQ(selector->windowType(), Qt::Window);
    EXPECT_TRUE(selector->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(QGuiApplication::desktopFileName(), kDesktopId);
    onSelector(selector);
  });
}

// Start-up returns once the selector has closed.
void RunProgram() {
  CVertoraApp app;
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(StartUpTest, FileExitEndsTheProgram) {
  ModalDriver driver;
  ExpectSelector(driver, [](QWidget* selector) { MenuItem(selector, "E&xit")->trigger(); });
  RunProgram();
}

TEST(StartUpTest, CancelEndsTheProgram) {
  ModalDriver driver;
  ExpectSelector(driver, [](QWidget* selector) { ClickButton(selector, kCancelButton); });
  RunProgram();
}

TEST(StartUpTest, EscapeOnTheOkButtonEndsTheProgram) {
  ModalDriver driver;
  ExpectSelector(driver, [](QWidget* selector) {
    PressKey(HostOf(selector).control(kOkButton), Qt::Key_Escape);
  });
  RunProgram();
}

TEST(StartUpTest, HelpAboutShowsTheAboutBoxOverTheSelector) {
  ModalDriver driver;
  ExpectSelector(driver, [](QWidget* selector) {
    MenuItem(selector, "&About Vertora...")->trigger();
    EXPECT_TRUE(selector->isVisible());
    ClickButton(selector, kCancelButton);
  });
  driver.expectWindow(kAboutTemplateId, [](QWidget* about) {
    EXPECT_EQ(about->windowTitle(), "About Vertora");
    EXPECT_EQ(TemplateOf(about->parentWidget()), kSelectorTemplateId);
    QStringList texts;
    for (const QLabel* label : about->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Vertora v1.4"));
    EXPECT_EQ(HostOf(about).itemText(kAboutLinkId), u"" VERTORA_WEB_ADDRESS);
    const auto* link = qobject_cast<QLabel*>(HostOf(about).control(kAboutLinkId));
    EXPECT_TRUE(link->openExternalLinks());
    EXPECT_TRUE(link->text().contains("href=\"" VERTORA_WEB_ADDRESS "\""));
    ClickButton(about, kOkButton);
  });
  RunProgram();
}

}  // namespace
}  // namespace vertora::gui_test
