#pragma once
#include "core/finance/finance_stats.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QChart;
class QChartView;

namespace vilmara {

class DateField;
class GridList;

// Statistics on my finances: transactions counted and their amounts summed per day, week,
// month or year, per type and class, parish or cash/bank, in a grid; beside it the income and
// the expenses of each period as bars. Built anew on activation and on every change.
class StatsTax : public Screen {
  Q_OBJECT
 public:
  explicit StatsTax(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;

  TaxStatsChoice Choice() const;
  GridList* Grid() const { return grid_; }
  QString Summary() const;
  QChart* Chart() const;

 public slots:
  void Build();

 protected:
  bool event(QEvent* event) override;

 private:
  void FillLists();
  void DrawChart(const TaxChartData& data);

  DateField* from_;
  DateField* until_;
  QComboBox* unit_;
  QComboBox* parish_;
  QCheckBox* showIncome_;
  QComboBox* incomeClass_;
  QCheckBox* showExpenses_;
  QComboBox* expenseClass_;
  QCheckBox* perType_;
  QCheckBox* perParish_;
  QCheckBox* perBank_;
  QCheckBox* taxable_;
  GridList* grid_;
  QLabel* summary_;
  QChartView* chartView_;
  bool building_ = false;
};

}  // namespace vilmara
