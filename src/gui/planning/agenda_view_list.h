#pragma once
#include "core/planning/overview.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QRadioButton;
class QTableWidget;

namespace vilmara {

// The weekly and monthly overview: a column per weekday, Sunday first, with the appointments,
// services and special days as coloured cells, per time slot (weekly) or one row per
// appointment (monthly). Opened with "A" from the agenda (its date and its services choice)
// or "R" from the services schedule (its date, services only). Built anew on every activation
// and every change of its options; between builds it keeps only the cell keys.
class AgendaViewList : public Screen {
  Q_OBJECT
 public:
  explicit AgendaViewList(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;

  QTableWidget* Table() const { return table_; }
  const OverviewTable& Built() const { return built_; }
  // The key of a cell ("A12", "R3", "C40"), empty for an empty one.
  QString KeyAt(int row, int column) const;

 public slots:
  void Build();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  OverviewOptions Options() const;
  void OpenCell(const QString& mode);
  void FitRows();
  void Export(const QString& kind);

  QTableWidget* table_;
  QRadioButton* weekly_;
  QRadioButton* monthly_;
  QCheckBox* special_;
  QCheckBox* allDays_;
  OverviewTable built_;
  bool building_ = false;
};

}  // namespace vilmara
