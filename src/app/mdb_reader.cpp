// The child program in which the core reads .mdb files (see MdbFile): libmdb may crash on a
// damaged file, and here that crash ends only this process.
#include <sys/resource.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <cstdio>

#include "core/exchange/mdb_protocol.h"
#include "core/exchange/mdb_reader.h"

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fputs("usage: vilmara-mdb-reader FILE [TABLE...]\n", stderr);
    return vilmara::mdb_protocol::kUsage;
  }
  // libmdb prints dumps of bad pages on stdout. The data leaves through a copy of stdout taken
  // first, and stdout itself is turned to stderr, where the caller reads such text as a sign of
  // damage.
  const int data = dup(STDOUT_FILENO);
  if (data < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    std::perror("vilmara-mdb-reader");
    return vilmara::mdb_protocol::kUsage;
  }
#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer reserves far more address space than this
  // Some damaged files send libmdb into a loop that allocates without end. With this cap the
  // loop ends in a failed allocation, which the caller reports as damage. A sound file needs a
  // small part of it: rows are passed on one by one, and only a memo of tens of megabytes
  // would come near.
  constexpr rlim_t kMemoryCap = rlim_t(512) << 20;
  const rlimit cap{kMemoryCap, kMemoryCap};
  setrlimit(RLIMIT_AS, &cap);
#endif
  QFile out;
  if (!out.open(data, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return vilmara::mdb_protocol::kUsage;
  QStringList tables;
  for (int i = 2; i < argc; ++i) tables << QString::fromLocal8Bit(argv[i]);
  const int status = vilmara::RunMdbReader(QFile::decodeName(argv[1]), tables, out);
  out.close();
  return status;
}
