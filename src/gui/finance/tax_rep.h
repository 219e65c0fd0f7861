#pragma once
#include "core/finance/finance_report.h"
#include "core/exchange/list_export.h"
#include "gui/framework/screen.h"

class QComboBox;
class QStandardItemModel;
class QTableView;

namespace vilmara {

class DateField;

// One financial report over a period, optionally for one parish: its lines in groups with a
// subtotal after each group and a total at the end. The order is the report's own, so the
// grid does not sort. Opened with "number;caption"; rebuilt on activation and on every change
// of the period or the parish. Printed and exported through the export and print dialog.
class TaxRep : public Screen {
  Q_OBJECT
 public:
  explicit TaxRep(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;

  ReportChoice Choice() const;
  const FinanceReport& Report() const { return report_; }
  QTableView* Grid() const { return grid_; }
  // What the printer and the export are handed: the visible columns, the amounts as plain
  // numbers so that a spreadsheet reads them as numbers.
  ListExportData ExportData() const;

 public slots:
  void Build();

 protected:
  bool event(QEvent* event) override;

 private:
  void FillParishes();
  void ShowReport();

  ReportKind kind_ = ReportKind::Statement;
  FinanceReport report_;
  DateField* from_;
  DateField* until_;
  QComboBox* parish_;
  QTableView* grid_;
  QStandardItemModel* model_;
  bool building_ = false;
};

}  // namespace vilmara
