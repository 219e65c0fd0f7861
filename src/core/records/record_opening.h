#pragma once
#include <QChar>
#include <QString>
#include <optional>

namespace vilmara {

// How a record screen is opened: the mode ("I" add, "U" edit, "D" delete), the parent it
// belongs to (a contact's id, say), the row's id and an extra text (a caption). Its text form
// "mode;parent;id;extra" is what menus, lists and links hand over; inside the program the
// structure is used, built and read in this one place. The extra text is last and may hold
// ";" itself (a typed name), so it never shifts the other parts.
struct RecordOpening {
  QChar mode = QLatin1Char('U');
  QString parent;
  qint64 id = 0;
  QString extra;

  static RecordOpening Add(const QString& parent = QString(), const QString& extra = QString()) {
    return {QLatin1Char('I'), parent, 0, extra};
  }
  static RecordOpening Edit(qint64 id, const QString& parent = QString(), const QString& extra = QString()) {
    return {QLatin1Char('U'), parent, id, extra};
  }
  static RecordOpening Delete(qint64 id, const QString& parent = QString(), const QString& extra = QString()) {
    return {QLatin1Char('D'), parent, id, extra};
  }

  // The text form. A parent holding ";" cannot be written (it would shift the id): throws
  // std::invalid_argument.
  QString Text() const;
  // Reads the text form: nothing when the mode is not I, U or D, or when an edit or delete
  // has no id. An empty mode is an edit.
  static std::optional<RecordOpening> Parse(const QString& text);
};

}  // namespace vilmara
