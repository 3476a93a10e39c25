#include "platform/shell/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

namespace vertora {
namespace {

// A second start gives up on a copy that neither answers nor reads in this time.
constexpr int kHandOverMs = 3000;
// A connection that says nothing whole in this time is dropped.
constexpr int kReceiveMs = 5000;

// In the user's own runtime folder (mode 0700), named after the data
// folder; the temporary folder, with the user's name, where there is none.
QString ServerName(const QString& dataFolder) {
  const QByteArray folder = QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath()).toUtf8();
  const QString key = QString::fromLatin1(
      QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) {
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("vertora-%1-%2").arg(qEnvironmentVariable("USER"), key));
  }
  return QDir(runtime).filePath(QStringLiteral("vertora-%1").arg(key));
}

}  // namespace

std::optional<QString> HandedFile(const QByteArray& message) {
  if (message.size() > SingleInstance::kMaxMessageBytes || !message.endsWith('\n'))
    return std::nullopt;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString path = utf8(message.chopped(1));
  if (utf8.hasError()) return std::nullopt;
  for (const QChar c : path) {
    if (c.category() == QChar::Other_Control) return std::nullopt;  // a newline among them
  }
  if (!path.isEmpty() && !QDir::isAbsolutePath(path)) return std::nullopt;
  return path;
}

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), serverName_(ServerName(dataFolder)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim(const QString& file) {
  // Two copies starting at once: one of them listens, the other finds it.
  QLockFile starting(serverName_ + QStringLiteral(".lock"));
  starting.tryLock(2 * kHandOverMs);  // else on without it, rather than not start
  if (handOver(file)) return false;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(serverName_);  // left by a copy that ended without closing it
  if (!server_->listen(serverName_)) return true;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) receive(socket);
  });
  return true;
}

bool SingleInstance::handOver(const QString& file) const {
  QLocalSocket socket;
  socket.connectToServer(serverName_);
  if (!socket.waitForConnected(kHandOverMs)) return false;
  const QString path = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
  socket.write(path.toUtf8() + '\n');
  socket.waitForBytesWritten(kHandOverMs);
  // The running copy closes the connection once it has read the message.
  if (socket.state() == QLocalSocket::ConnectedState) socket.waitForDisconnected(kHandOverMs);
  return true;
}

void SingleInstance::receive(QLocalSocket* socket) {
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  QTimer::singleShot(kReceiveMs, socket, [socket] { socket->abort(); });
  auto received = std::make_shared<QByteArray>();
  connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
    *received += socket->read(kMaxMessageBytes + 1 - received->size());
    if (!received->contains('\n') && received->size() <= kMaxMessageBytes) return;  // more to come
    socket->disconnectFromServer();
    // Only one line of a path, as a later start writes it, opens anything.
    if (const std::optional<QString> path = HandedFile(*received)) emit started(*path);
  });
}

}  // namespace vertora
