#pragma once
#include "core/planning/agenda_stats.h"
#include "gui/framework/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;

class QChartView;
class QChart;

namespace vilmara {

class DateField;
class GridList;

// Statistics on my activities: appointments, visits and services counted and their hours
// summed per day, week, month or year, per kind and per parish, in a grid and, beside it, the
// same figures as a bar chart. Built anew on activation and on every change of a choice.
class StatsAgenda : public Screen {
  Q_OBJECT
 public:
  explicit StatsAgenda(QWidget* parent = nullptr);

  bool StaysLoaded() const override { return true; }
  bool Open() override;

  StatsChoice Choice() const;
  GridList* Grid() const { return grid_; }
  QString Summary() const;
  QChart* Chart() const;

 public slots:
  void Build();

 protected:
  bool event(QEvent* event) override;

 private:
  void FillLists();
  void DrawChart(const StatsChartData& data);

  DateField* from_;
  DateField* until_;
  QComboBox* unit_;
  QComboBox* parish_;
  QCheckBox* showAppointments_;
  QComboBox* kind_;
  QComboBox* section_;
  QCheckBox* showServices_;
  QComboBox* sermon_;
  QComboBox* church_;
  QCheckBox* perActivity_;
  QCheckBox* perParish_;
  QComboBox* chartFigure_;
  GridList* grid_;
  QLabel* summary_;
  QChartView* chartView_;
  bool listsFilled_ = false;
  bool building_ = false;
};

}  // namespace vilmara
