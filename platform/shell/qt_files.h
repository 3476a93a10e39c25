// Save dialogs and atomic file writes, shared by the report and schedule
// windows.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "report/report_host.h"

class QWidget;

namespace vertora {

// A modal save dialog over `owner` offering `types`, the first selected, with
// `suggestedName` in its name field. A name typed without extension gets the
// extension of the type selected when the user accepts. nullopt when the
// user cancelled.
std::optional<SaveChoice> AskSavePath(QWidget* owner, const QString& caption,
                                      const std::vector<FileType>& types,
                                      const QString& suggestedName = QString());

// QSaveFile: a temporary file in the same folder, renamed over the target
// once everything is written, so the file is either wholly new or as it was.
// Returns why it failed, or an empty text.
QString WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace vertora
