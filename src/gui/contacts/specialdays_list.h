#pragma once
#include <QDate>

#include "gui/framework/list_screen.h"

class QComboBox;

namespace vilmara {

class DateField;

// The coming birthdays, days of death and anniversaries of the contacts, from a base date over
// a period. Opened with "*" (and optionally an ISO base date behind it) it calculates the days
// anew; a plain opening shows what the last calculation left. Changing the base date or the
// period calculates again; the three choices filter what is shown.
class SpecialdaysList : public ListScreen {
  Q_OBJECT
 public:
  explicit SpecialdaysList(QWidget* parent = nullptr);

  bool Open() override;
  QDate BaseDate() const { return base_; }
  int PeriodDays() const;

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  void Recalculate();
  void BaseDateEdited();
  void PeriodChosen(int index);
  void ApplyFilter();
  void Detail();
  void NewAppointment();
  void Envelope();

  QComboBox* dayType_;
  QComboBox* contactType_;
  QComboBox* areaType_;
  DateField* baseDate_;
  QComboBox* period_;
  QDate base_;
  int periodIndex_ = 0;  // the period in force; the separator is never one
};

}  // namespace vilmara
