// One running copy per user and data folder: later starts of the real
// program hand their file to the first copy and end.
#include "platform/shell/single_instance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/selector.h"
#include "platform/shell/vertora_app.h"
#include "tests/gui/gui_helpers.h"

namespace vertora::gui_test {
namespace {

TEST(HandedFile, TakesOnlyAnAbsolutePathOnOneLine) {
  const struct {
    QByteArray message;
    std::optional<QString> file;
  } cases[] = {
      {"/home/a/loan.vertora\n", QStringLiteral("/home/a/loan.vertora")},
      {"/home/a/\xc3\xa9t\xc3\xa9.vertora\n", QString::fromUtf8("/home/a/été.vertora")},
      {"\n", QString()},  // a start with no file: only come forward
      {"loan.vertora\n", std::nullopt},
      {"/home/a/loan.vertora", std::nullopt},  // cut short
      {"/a\n/b\n", std::nullopt},
      {"/a\tb\n", std::nullopt},
      {"/a\xff\n", std::nullopt},
      {"/" + QByteArray(SingleInstance::kMaxMessageBytes, 'a') + "\n", std::nullopt},
  };
  for (const auto& [message, file] : cases) {
    EXPECT_EQ(HandedFile(message), file) << message.left(40).toStdString();
  }
}

// The program's data and runtime folders of a test, for this process (the
// first copy) and for the real program it starts.
class SingleInstanceTest : public testing::Test {
 protected:
  SingleInstanceTest() : oldRuntime_(qgetenv("XDG_RUNTIME_DIR")) {
    QDir(root_.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime().toUtf8());
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), root_.filePath(QStringLiteral("data")));
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"),
                        root_.filePath(QStringLiteral("config")));
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  }
  ~SingleInstanceTest() override {
    if (oldRuntime_.isNull()) {
      qunsetenv("XDG_RUNTIME_DIR");
    } else {
      qputenv("XDG_RUNTIME_DIR", oldRuntime_);
    }
  }

  QString runtime() const { return root_.filePath(QStringLiteral("run")); }
  // Where the real program keeps its work under the test's XDG_DATA_HOME.
  QString programData() const { return root_.filePath(QStringLiteral("data/Vertora/Vertora")); }

  // The real program, started in the test's folder with `arguments`.
  std::unique_ptr<QProcess> start(const QStringList& arguments) const {
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment_);
    program->setWorkingDirectory(root_.path());
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(VERTORA_PROGRAM), arguments);
    EXPECT_TRUE(program->waitForStarted(5000));
    return program;
  }
  // Waits for `program` to end, this process answering meanwhile; false
  // when it still runs after `ms` (it is then ended).
  static bool Ends(QProcess& program, int ms = 15'000) {
    if (QTest::qWaitFor([&program] { return program.state() == QProcess::NotRunning; }, ms))
      return true;
    program.kill();
    program.waitForFinished(2000);
    return false;
  }

  QTemporaryDir root_;
  QByteArray oldRuntime_;
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

TEST_F(SingleInstanceTest, LaterStartsHandTheirFileToTheFirstCopyAndEnd) {
  SingleInstance first(programData());
  ASSERT_TRUE(first.claim(QString()));
  QStringList handed;
  QObject::connect(&first, &SingleInstance::started,
                   [&handed](const QString& file) { handed << file; });

  const auto withFile = start({QStringLiteral("loan.vertora")});
  ASSERT_TRUE(Ends(*withFile)) << "a second copy kept running";
  EXPECT_EQ(withFile->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(withFile->exitCode(), 0);
  const auto plain = start({});
  ASSERT_TRUE(Ends(*plain));
  EXPECT_EQ(plain->exitCode(), 0);
  EXPECT_TRUE(QTest::qWaitFor([&handed] { return handed.size() == 2; }, 3000));
  // Made absolute by the start that had it, whose folder may not be the first's.
  EXPECT_EQ(handed, (QStringList{QDir(root_.path()).filePath("loan.vertora"), QString()}));
}

TEST_F(SingleInstanceTest, ACopyWithAnotherDataFolderRunsByItself) {
  SingleInstance other(root_.filePath(QStringLiteral("elsewhere")));
  ASSERT_TRUE(other.claim(QString()));
  const auto program = start({});
  EXPECT_FALSE(Ends(*program, 2000)) << "it should have run as a first copy";
}

TEST_F(SingleInstanceTest, WhatIsNoPathOfOneLineOpensNothingAndTheFirstCopyListensOn) {
  SingleInstance first(programData());
  ASSERT_TRUE(first.claim(QString()));
  QStringList handed;
  QObject::connect(&first, &SingleInstance::started,
                   [&handed](const QString& file) { handed << file; });
  for (const QByteArray& message :
       {QByteArray(3 * SingleInstance::kMaxMessageBytes, 'a'), QByteArray("loan.vertora\n"),
        QByteArray("/a\n/b\n"), QByteArray("/good.vertora\n")}) {
    QLocalSocket socket;
    socket.connectToServer(first.serverName());
    ASSERT_TRUE(socket.waitForConnected(2000));
    socket.write(message);
    // The first copy hangs up once it has read enough, whole or not.
    EXPECT_TRUE(QTest::qWaitFor(
        [&socket] { return socket.state() == QLocalSocket::UnconnectedState; }, 3000));
  }
  EXPECT_EQ(handed, QStringList{"/good.vertora"});
}

// The first copy is the whole program: a later start's scenario opens in
// its form's window over the selector.
TEST_F(SingleInstanceTest, TheFirstCopyOpensTheHandedScenarioOverItsWindow) {
  const QString scenario = root_.filePath(QStringLiteral("roa.vertora"));
  QFile file(scenario);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"format": "vertora-scenario", "version": 1, "form": "ROA_3_2",
                 "fields": {"net_profit": "5", "total_assets": "50"}})");
  file.close();

  SingleInstance first(programData());
  ASSERT_TRUE(first.claim(QString()));
  bool opened = false;
  ModalDriver driver;
  driver.expectWindow(kSelectorTemplateId, [&](QWidget* selector) {
    const auto second = start({scenario});
    EXPECT_TRUE(Ends(*second));
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return opened; }, 5000));
    selector->close();
  });
  driver.expectWindow(326, [&opened](QWidget* form) {
    EXPECT_EQ(HostOf(form).itemText(1017), u"5");
    EXPECT_EQ(HostOf(form).itemText(1018), u"50");
    opened = true;
    form->close();
  });
  CVertoraApp app;
  app.ServeLaterStarts(&first);
  app.InitInstance();
  app.ExitInstance();
}

}  // namespace
}  // namespace vertora::gui_test
