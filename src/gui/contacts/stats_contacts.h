#pragma once
#include "core/contacts/contact_stats.h"
#include "gui/framework/screen.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QChartView;

namespace vilmara {

// "Statistics on my contacts": the persons of the contact book counted by age range, gender,
// type, marital state, membership and section, with the age profile (men to the left, women
// to the right) and the families. Every change of a selection counts again.
class StatsContacts : public Screen {
  Q_OBJECT
 public:
  explicit StatsContacts(QWidget* parent = nullptr);
  bool Open() override;
  const ContactStats& Shown() const { return stats_; }
  QTableWidget* Grid(const char* name) const;
  QChartView* Profile() const { return profile_; }

 public slots:
  void Recalculate();

 private:
  void Fill(QTableWidget* grid, const QList<StatsCount>& counts);
  void DrawProfile();

  ContactStats stats_;
  QComboBox* type_;
  QComboBox* sex_;
  QComboBox* marital_;
  QComboBox* family_;
  QComboBox* member_;
  QComboBox* area_;
  QTableWidget* ages_;
  QTableWidget* sexes_;
  QTableWidget* types_;
  QTableWidget* maritals_;
  QTableWidget* members_;
  QTableWidget* areas_;
  QLabel* families_;
  QLabel* average_;
  QList<QLabel*> totals_;
  QChartView* profile_;
};

}  // namespace vilmara
