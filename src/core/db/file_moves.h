#pragma once
#include <QString>
#include <functional>

namespace vilmara {

// The steps by which a file is made apart and then takes its name, so that a kill at any
// point leaves either the old file or the new one whole.

// Removes the file and the journals SQLite keeps beside it.
void RemoveWithJournals(const QString& file);

// Makes a rename or a new file in `folder` itself durable.
void SyncFolder(const QString& folder);

// Moves `from` to `to` only when `to` does not exist: a file that appeared meanwhile is never
// replaced. False when it was not moved.
bool RenameNoReplace(const QString& from, const QString& to);

// A file written beside its target under a name of its own, "<name>.<six letters>.partial",
// which a user sees for what it is, and which takes the target's name only when it is whole:
// flushed to the disk, then renamed over the target, then the folder synced. Until then the
// earlier target stays as it was. The partial file is locked while it is written, so that the
// clean-up of left-overs (RemovePartialFiles) never takes the file of a live writer; it is
// removed again when the writer goes without Commit().
class PartialFile {
 public:
  enum class Access { LikeTarget, Private };
  // LikeTarget: the new file gets the mode of the file it replaces (of a new file, what the
  // user's umask gives); Private: readable by the user alone.
  explicit PartialFile(const QString& target, Access access = Access::LikeTarget);
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Creates the partial file, empty. False with ErrorString() when the folder cannot take it.
  bool Create();
  QString Path() const { return path_; }
  QString Target() const { return target_; }
  // Syncs the partial file and renames it over the target; `replace` false keeps an existing
  // target (the commit then fails with EEXIST as reason). False with ErrorString() when it
  // did not take the name; the partial file is removed then.
  bool Commit(bool replace = true);
  // Removes the partial file (and journals an engine left beside it).
  void Discard();
  QString ErrorString() const { return error_; }

 private:
  QString target_;
  QString path_;
  Access access_;
  int fd_ = -1;
  QString error_;
};

// Writes `target` aside: `write` fills the partial file at the path it is given (and throws
// on failure); when it returns, the partial file takes the name. Throws std::runtime_error
// "The file <target> could not be written: <reason>" when the file cannot be made or named;
// the earlier target stays as it was whatever fails.
void WriteAside(const QString& target, const std::function<void(const QString& partial)>& write,
                PartialFile::Access access = PartialFile::Access::LikeTarget);

// Removes the partial files that killed writes left in `folder`: only those no live writer
// holds. Answers how many went.
int RemovePartialFiles(const QString& folder);

}  // namespace vilmara
