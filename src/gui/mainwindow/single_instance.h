#pragma once
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>

namespace vilmara {

// One window program per database. Two programs on one file each kept their own copy of a
// record on the screen, so the second save silently undid the first, and one waited on the
// other's writes. The first program holds a lock file beside the database and listens on a
// local socket; a second start asks it to bring its window to the front and ends.
//
// The command-line tools do not claim the lock: they read beside a running program.
class SingleInstance : public QObject {
 public:
  enum class Claim {
    First,    // this program holds the lock (or the folder takes no lock file at all)
    Shown,    // another program holds it and has brought its window to the front
    Refused,  // another program holds it and did not answer (another computer, or still starting)
  };

  explicit SingleInstance(const QString& databasePath, QObject* parent = nullptr);
  ~SingleInstance() override;

  Claim ClaimDatabase();
  // What the first program does when a second start asks for it.
  void SetShowWindow(std::function<void()> show) { show_ = std::move(show); }
  // Lets go of the lock and stops listening, before a restart starts the next program.
  void Release();

  QString LockPath() const { return lockPath_; }
  // The program's claim while it runs; null when none.
  static SingleInstance* Current();

 private:
  void Answer();

  QString lockPath_;
  QString serverName_;
  QLockFile lock_;
  QLocalServer server_;
  std::function<void()> show_;
  bool held_ = false;
};

// The name of the local socket of the program that has this database open: one per user
// and database file.
QString InstanceServerName(const QString& databasePath);

}  // namespace vilmara
