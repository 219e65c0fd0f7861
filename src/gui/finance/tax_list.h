#pragma once
#include "core/finance/transactions.h"
#include "gui/framework/list_screen.h"

class QPushButton;

namespace vilmara {

// The transactions that relate to one record (a contact, an appointment, a service, a library
// record, a lending entry, a communication), opened by that record's transaction button with
// "letter;id;description". New transactions made here belong to that record. The general
// list of all transactions of a period is built on it.
class TaxList : public ListScreen {
  Q_OBJECT
 public:
  explicit TaxList(QWidget* parent = nullptr);

  bool Open() override;
  // The record whose transactions are shown; kept until the list is opened for another.
  const TransactionLink& Link() const { return link_; }

 protected:
  TaxList(const QString& name, QWidget* parent);
  void FillGrid() override;
  QString CaptionBase() const override;
  // The related id and record type letter a new transaction takes over.
  virtual QString RelatedId() const { return QString::number(link_.id); }
  virtual QString RelatedLetter() const { return link_.letter; }
  QString Columns() const;

 private:
  void OpenTransaction(const QString& mode);
  void UpdateDetail();
  void GoToDetail();

  TransactionLink link_;
  QPushButton* detail_;
};

}  // namespace vilmara
