#pragma once
#include <QObject>
#include <QString>

namespace vilmara {

// Announces what the save step stored or deleted, so that every list showing that table can
// show it at once, whichever window changed it.
class DataEvents : public QObject {
  Q_OBJECT
 public:
  static DataEvents& Instance();

  void Announce(const QString& table, qint64 id) { emit DataChanged(table, id); }

 signals:
  // `id` is the row stored or deleted, 0 when several rows of the table changed.
  void DataChanged(const QString& table, qint64 id);
};

}  // namespace vilmara
