#include "platform/shell/qt_files.h"

#include <QFileDialog>
#include <QSaveFile>

#include "platform/window/qt_text.h"

namespace vertora {
namespace {

// "Text files (*.txt)"
QString NameFilter(const FileType& type) {
  return QStringLiteral("%1 (*.%2)").arg(ToQt(type.description), ToQt(type.extension));
}

// A save dialog that gives a name typed without extension the extension of
// the type selected when the user accepts, so that it asks before replacing
// the file that is really written. (QFileDialog has a FileType of its own.)
class SaveDialog : public QFileDialog {
 public:
  SaveDialog(QWidget* owner, const QString& caption, const std::vector<vertora::FileType>& types)
      : QFileDialog(owner, caption), types_(types) {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const vertora::FileType& type : types) filters << NameFilter(type);
    setNameFilters(filters);
  }

  // The index of the selected type; the first when none is.
  size_t selectedType() const {
    const qsizetype selected = nameFilters().indexOf(selectedNameFilter());
    return selected < 0 ? 0 : size_t(selected);
  }

  void accept() override {
    setDefaultSuffix(ToQt(types_.at(selectedType()).extension));
    QFileDialog::accept();
  }

 private:
  std::vector<vertora::FileType> types_;
};

}  // namespace

std::optional<SaveChoice> AskSavePath(QWidget* owner, const QString& caption,
                                      const std::vector<FileType>& types,
                                      const QString& suggestedName) {
  SaveDialog dialog(owner, caption, types);
  if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return SaveChoice{dialog.selectedFiles().front().toStdU16String(), dialog.selectedType()};
}

QString WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size() || !file.commit()) return file.errorString();
  return {};
}

}  // namespace vertora
