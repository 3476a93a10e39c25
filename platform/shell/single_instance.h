// One running copy of the program per user and data folder, as desktops
// expect: a second start hands its scenario file to the copy already
// running and ends, so two copies never write over each other's work.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace vertora {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // The longest message taken from a second start: a path and its newline.
  static constexpr qsizetype kMaxMessageBytes = 4096;

  // Copies that keep their work in different folders run side by side.
  explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Hands `file` (empty: none) to the copy already running and returns
  // false: this copy should end. Else this copy becomes the running one,
  // listens for later starts, and returns true; it also runs alone when
  // it cannot listen.
  bool claim(const QString& file);

  // Where later starts find this copy.
  const QString& serverName() const { return serverName_; }

 signals:
  // A later start, with the absolute path it was given, or an empty one.
  void started(const QString& file);

 private:
  bool handOver(const QString& file) const;
  void receive(QLocalSocket* socket);

  QString serverName_;
  QLocalServer* server_ = nullptr;
};

// The path in a message of a later start; nullopt for a message that is
// no absolute path of one line, an empty string for a start with no file.
std::optional<QString> HandedFile(const QByteArray& message);

}  // namespace vertora
