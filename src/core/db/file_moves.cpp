#include "core/db/file_moves.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vilmara {
namespace {

const char* const kJournalSuffixes[] = {"", "-journal", "-wal", "-shm"};

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString RandomLetters() {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString text;
  for (int i = 0; i < 6; ++i) text += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
  return text;
}

}  // namespace

void RemoveWithJournals(const QString& file) {
  for (const char* suffix : kJournalSuffixes) QFile::remove(file + QLatin1String(suffix));
}

void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool RenameNoReplace(const QString& from, const QString& to) {
  const QByteArray a = QFile::encodeName(from);
  const QByteArray b = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // A file system without the no-replace rename: a link cannot replace either.
  if (::link(a.constData(), b.constData()) == 0) {
    ::unlink(a.constData());
    return true;
  }
  return false;
}

PartialFile::PartialFile(const QString& target, Access access)
    : target_(QFileInfo(target).absoluteFilePath()), access_(access) {}

PartialFile::~PartialFile() { Discard(); }

bool PartialFile::Create() {
  Discard();
  // A link is followed: the file it names gets the new text, and the link stays.
  const QFileInfo link(target_);
  if (link.isSymLink() && !link.canonicalFilePath().isEmpty()) target_ = link.canonicalFilePath();
  const QFileInfo info(target_);
  // The new file is renamed over the target: a device, a pipe or a folder would be replaced
  // by it.
  if (info.exists() && !info.isFile()) {
    error_ = QStringLiteral("it is not a file");
    return false;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString candidate =
        info.absolutePath() + QLatin1Char('/') + info.fileName() + QLatin1Char('.') + RandomLetters() + QStringLiteral(".partial");
    const int fd = ::open(QFile::encodeName(candidate).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error_ = ErrnoText(errno);
      return false;
    }
    // Held until the file has its name or is removed: the clean-up of left-overs passes it by.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (access_ == Access::Private) ::fchmod(fd, 0600);
    fd_ = fd;
    path_ = candidate;
    return true;
  }
  error_ = QStringLiteral("no free name for a temporary file");
  return false;
}

bool PartialFile::Commit(bool replace) {
  if (fd_ < 0) {
    if (error_.isEmpty()) error_ = QStringLiteral("the file was not made");
    return false;
  }
  struct stat before {};
  if (access_ == Access::LikeTarget && ::stat(QFile::encodeName(target_).constData(), &before) == 0)
    ::fchmod(fd_, before.st_mode & 07777);
  // The data reach the disk before the name does, so a power cut never leaves a named file
  // whose blocks were not written.
  if (::fsync(fd_) != 0) {
    error_ = ErrnoText(errno);
    Discard();
    return false;
  }
  const QByteArray from = QFile::encodeName(path_);
  const QByteArray to = QFile::encodeName(target_);
  bool named = false;
  if (replace) {
    named = std::rename(from.constData(), to.constData()) == 0;
  } else {
    named = RenameNoReplace(path_, target_);
    if (!named && errno == 0) errno = EEXIST;
  }
  if (!named) {
    error_ = ErrnoText(errno);
    Discard();
    return false;
  }
  path_.clear();
  ::close(fd_);
  fd_ = -1;
  SyncFolder(QFileInfo(target_).absolutePath());
  return true;
}

void PartialFile::Discard() {
  if (!path_.isEmpty()) RemoveWithJournals(path_);
  path_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void WriteAside(const QString& target, const std::function<void(const QString& partial)>& write,
                PartialFile::Access access) {
  PartialFile file(target, access);
  auto fail = [&target](const QString& reason) {
    throw std::runtime_error(QStringLiteral("The file %1 could not be written: %2")
                                 .arg(QDir::toNativeSeparators(target), reason)
                                 .toStdString());
  };
  if (!file.Create()) fail(file.ErrorString());
  write(file.Path());
  if (!QFileInfo(file.Path()).isFile()) fail(QStringLiteral("the file was not made"));
  if (!file.Commit()) fail(file.ErrorString());
}

int RemovePartialFiles(const QString& folder) {
  static const QRegularExpression pattern(QStringLiteral("^.+\\.[A-Za-z0-9]{6}\\.partial$"));
  int removed = 0;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.partial")}, QDir::Files | QDir::Hidden | QDir::System)) {
    if (!pattern.match(name).hasMatch()) continue;
    const QString path = dir.filePath(name);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    struct stat info {};
    // Taken only when no writer holds it, and only a plain file.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      RemoveWithJournals(path);
      ++removed;
    }
    ::close(fd);
  }
  return removed;
}

}  // namespace vilmara
