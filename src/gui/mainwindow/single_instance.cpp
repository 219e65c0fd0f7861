#include "gui/mainwindow/single_instance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalSocket>
#include <unistd.h>

#include "core/base/log.h"

namespace vilmara {
namespace {

SingleInstance* g_current = nullptr;
const QByteArray kShow = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");

}  // namespace

QString InstanceServerName(const QString& databasePath) {
  const QFileInfo info(databasePath);
  const QString canonical = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
  const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("vilmara-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

SingleInstance::SingleInstance(const QString& databasePath, QObject* parent)
    : QObject(parent),
      lockPath_(databasePath + QStringLiteral(".lock")),
      serverName_(InstanceServerName(databasePath)),
      lock_(lockPath_) {
  // The program keeps the lock for hours: only a lock whose program has ended is stale.
  lock_.setStaleLockTime(0);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::Answer);
}

SingleInstance::~SingleInstance() {
  Release();
  if (g_current == this) g_current = nullptr;
}

SingleInstance* SingleInstance::Current() { return g_current; }

SingleInstance::Claim SingleInstance::ClaimDatabase() {
  if (!lock_.tryLock(0)) {
    if (lock_.error() == QLockFile::LockFailedError) {
      // Another program has the database: it is asked to show its window.
      QLocalSocket socket;
      socket.connectToServer(serverName_);
      if (socket.waitForConnected(2000)) {
        socket.write(kShow);
        if (socket.waitForBytesWritten(2000) && socket.waitForReadyRead(5000) && socket.readAll() == kShown)
          return Claim::Shown;
      }
      return Claim::Refused;
    }
    // A folder where no lock file can be made (read-only media): the database cannot be
    // written there either, and start-up says so.
    WriteLog(QStringLiteral("No lock file beside the database: ") + lockPath_);
    g_current = this;
    return Claim::First;
  }
  held_ = true;
  g_current = this;
  // A socket left by a program that was killed would stop this one from listening.
  QLocalServer::removeServer(serverName_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(serverName_))
    WriteLog(QStringLiteral("A second start cannot reach this program: ") + server_.errorString());
  return Claim::First;
}

void SingleInstance::Release() {
  server_.close();
  if (held_) {
    lock_.unlock();
    held_ = false;
  }
}

void SingleInstance::Answer() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) return;
      if (socket->readLine() != kShow) {
        socket->disconnectFromServer();
        return;
      }
      if (show_) show_();
      socket->write(kShown);
      socket->flush();
    });
  }
}

}  // namespace vilmara
