#pragma once
#include <QDataStream>
#include <QtGlobal>

// What the .mdb reader child writes on its output and the core reads back, in QDataStream form:
//   header:  kMagic, kVersion
//   'S'      format name (QString), table count (qint32), then per table: name (QString),
//            row count (qint64), column count (qint32), per column: name (QString),
//            type (quint8, LegacyType), size (qint32)
//   'T'      table index (qint32): the rows of that table follow
//   'R'      one row: per readable column a quint8 1 and the value, or a quint8 0 for null;
//            integers, booleans and currency (ten-thousandths) as qint64, Single and Double as
//            double, all other kinds as QString; a date outside the years 100 to 9999 as a
//            quint8 kOutOfRange and the day number (double)
//   'E'      the end: everything asked for was read
//   'X'      failure, with a message (QString); nothing follows
namespace vilmara::mdb_protocol {

constexpr quint32 kMagic = 0x564d4442;  // "VMDB"
constexpr quint16 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;

constexpr quint8 kSchema = 'S';
constexpr quint8 kTable = 'T';
constexpr quint8 kRow = 'R';
constexpr quint8 kEnd = 'E';
constexpr quint8 kFailure = 'X';

// The mark of a date value that is no date the old engine allows (a damaged value).
constexpr quint8 kOutOfRange = 2;

// Exit status of the child when it reported a failure with kFailure.
constexpr int kFailed = 1;
// Exit status for arguments it does not understand.
constexpr int kUsage = 2;

}  // namespace vilmara::mdb_protocol
