#pragma once
#include <QList>

#include "core/search/found_records.h"
#include "core/search/search_fields.h"
#include "core/search/search_statement.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace vilmara {

class DateField;

// "Search": up to five criteria over one kind of record, the columns and sort of the results
// list, and for the library a search in the full texts. Opened with "*" + kind from menus and
// buttons, or through StartSearch for a bulk action. It keeps its criteria while hidden, so
// the user can come back from the results and refine the search.
class Search : public Screen {
  Q_OBJECT
 public:
  static constexpr int kRows = 5;

  explicit Search(QWidget* parent = nullptr);
  bool StaysLoaded() const override { return true; }
  bool Open() override;

  // One criteria row's controls, for the screen and its tests.
  struct Row {
    QComboBox* join = nullptr;  // "and" / "or"; none on the first row
    QComboBox* field = nullptr;
    QCheckBox* negate = nullptr;
    QWidget* inputs = nullptr;        // holds the pages; only the page of the field's type shows
    QList<QWidget*> pages;
    int page = 0;
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
    QLineEdit* smallFrom = nullptr;
    QLineEdit* smallTo = nullptr;
    DateField* dateFrom = nullptr;
    DateField* dateTo = nullptr;
    QListWidget* list = nullptr;
  };
  const Row& CriteriaRow(int index) const { return rows_[index]; }
  // Chooses the field with this caption in the row ("All fields" too).
  void ChooseField(int row, const QString& caption);
  const SearchKindInfo& Kind() const { return kind_; }

  // The statement of the criteria as they stand; shows what the Bible parser refused.
  SearchBuild BuildNow();
  qint64 CountNow();
  void Count();
  void Next();
  void Clear();
  void Default();

 private:
  void SetUpKind(const QString& name);
  void FieldChosen(int row);
  void ShowPage(int row, int page);
  void ApplyPresentation(const SearchPresentation& presentation);
  SearchPresentation PresentationNow() const;
  void MoveField(int step);
  void SwitchToggled(bool on);

  SearchKindInfo kind_;
  FoundRecords request_;
  bool setUp_ = false;
  QList<Row> rows_;
  QTabWidget* tabs_;
  QWidget* presentationTab_;
  QCheckBox* switch_;
  QCheckBox* showBible_;
  QGroupBox* fullTextBox_;
  QLineEdit* fullText_;
  QComboBox* sort_[3];
  QListWidget* columns_;
  QCheckBox* remember_;
};

}  // namespace vilmara
