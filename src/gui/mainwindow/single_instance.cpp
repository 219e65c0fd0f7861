#include "gui/mainwindow/single_instance.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/base/log.h"

namespace vilmara {
namespace {

SingleInstance* g_current = nullptr;
const QByteArray kShow = QByteArrayLiteral("show\n");
const QByteArray kShown = QByteArrayLiteral("shown\n");

// A lock file that is only seconds old may be one that another start is writing this moment.
constexpr int kNewLockSeconds = 5;

// A lock file that names no program (empty, cut short by a full disk, garbage, unreadable)
// is one that QLockFile never calls stale, so it would turn every start away. The program
// that holds the database keeps an advisory lock on its lock file for as long as it runs:
// when nobody holds that, the file is left over and goes.
void RemoveLockThatNamesNoProgram(QLockFile& lock, const QString& path) {
  qint64 pid = 0;
  QString host, app;
  if (!QFileInfo::exists(path) || lock.getLockInfo(&pid, &host, &app)) return;  // QLockFile judges those
  if (QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) < kNewLockSeconds) return;
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    // While this holds the advisory lock, no other start can take the file.
    const bool removed = !held && ::unlink(name.constData()) == 0;
    ::close(fd);
    if (!removed) return;
  } else if (::unlink(name.constData()) != 0) {
    return;
  }
  WriteLog(QStringLiteral("A lock file that named no program was taken over: ") + path);
}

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
  RemoveLockThatNamesNoProgram(lock_, lockPath_);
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
