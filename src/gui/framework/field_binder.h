#pragma once
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace vilmara {

class RecordBinding;

// Binds a screen's fields to the columns of its record: line edits, date fields, choice
// lists (their item data is the list row's id), editable lists, check boxes (bits -1/0),
// multi-line texts and spin boxes. An empty text is stored as null.
class FieldBinder {
 public:
  // Line edits also get the column's text limit.
  void Bind(QWidget* widget, const QString& table, const QString& column);

  void ReadFrom(const RecordBinding& record);
  void WriteTo(RecordBinding& record) const;

  QVariant ValueOf(QWidget* widget) const;
  void SetValueOf(QWidget* widget, const QVariant& value) const;

  // True when a field differs from what was read (or marked clean) last.
  bool IsChanged() const;
  void MarkClean();

 private:
  struct Field {
    QWidget* widget;
    QString column;
  };
  QList<Field> fields_;
  QList<QVariant> clean_;
};

}  // namespace vilmara
