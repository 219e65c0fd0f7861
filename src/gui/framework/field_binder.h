#pragma once
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace vilmara {

class RecordBinding;

// Binds a screen's fields to the columns of its record. Each field is typed by its widget:
// text (line edits, multi-line texts), number (NumberField, QSpinBox), amount (AmountField,
// stored in ten-thousandths), date (DateField, ISO text), choice (QComboBox: the item data of
// the chosen row, usually a list row's id), bit (QCheckBox, -1/0) and formatted text
// (RichTextField, stored as RTF). An empty text is stored as null.
//
// A widget of any other kind is refused when it is bound, not silently stored as null later.
// An editable choice stores only a value of its list, unless typing is allowed for it.
class FieldBinder {
 public:
  struct Options {
    QString label;            // the field's caption, for messages
    bool typingAllowed = false;  // an editable choice may store what was typed
  };

  // Line edits also get the column's text limit. Throws std::logic_error for a widget the
  // binder cannot store.
  void Bind(QWidget* widget, const QString& table, const QString& column, const Options& options);
  void Bind(QWidget* widget, const QString& table, const QString& column) { Bind(widget, table, column, Options()); }

  void ReadFrom(const RecordBinding& record);
  void WriteTo(RecordBinding& record) const;

  QVariant ValueOf(QWidget* widget) const;
  void SetValueOf(QWidget* widget, const QVariant& value) const;

  // The first field whose content cannot be stored (a number out of range, a text that is
  // not an amount, a typed value that is not in its list): says why, puts the focus there
  // and answers false. True when every field can be stored.
  bool CheckValues() const;

  // True when a field differs from what was read (or marked clean) last.
  bool IsChanged() const;
  void MarkClean();

 private:
  struct Field {
    QWidget* widget;
    QString column;
    Options options;
  };
  const Field* FieldOf(QWidget* widget) const;
  QList<Field> fields_;
  QList<QVariant> clean_;
};

}  // namespace vilmara
