// The fixture of the keeping tests: a FormKeeper installed over a data
// folder of the test's own, and no keeping settings before or after.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <string>

#include "keep/atomic_file.h"
#include "keep/tape.h"
#include "keep/tape_file.h"
#include "platform/keeping/form_keeper.h"

namespace vertora::gui_test {

class KeepTest : public testing::Test {
 protected:
  KeepTest() {
    QSettings().remove(QStringLiteral("keep"));
    FormKeeper::install(&keeper);
  }
  ~KeepTest() override {
    FormKeeper::install(nullptr);
    QSettings().remove(QStringLiteral("keep"));
  }

  std::string file(const char* name) const {
    return QDir(data.path()).filePath(name).toStdString();
  }
  TapeContents tape() const {
    return ReadTape(ReadWholeFile(file("tape.jsonl"), nullptr, 1 << 30).value());
  }

  QTemporaryDir data;
  FormKeeper keeper{data.path()};
};

}  // namespace vertora::gui_test
