#pragma once
#include "core/finance/tax_lists.h"
#include "gui/finance/tax_list.h"

class QComboBox;

namespace vilmara {

class DateField;

// All transactions of a period that ends on a base date, narrowed by class, cash/bank and
// parish. Opened from the main window's Finances.
class TaxListView : public TaxList {
  Q_OBJECT
 public:
  explicit TaxListView(QWidget* parent = nullptr);

  bool Open() override;
  TaxListChoice Choice() const;

 protected:
  void FillGrid() override;
  QString CaptionBase() const override { return QStringLiteral("My financial transactions"); }
  QString RelatedId() const override { return QStringLiteral("0"); }
  QString RelatedLetter() const override { return {}; }

 private:
  void FillLists();

  QComboBox* class_;
  QComboBox* bank_;
  QComboBox* parish_;
  DateField* baseDate_;
  QComboBox* period_;
};

}  // namespace vilmara
