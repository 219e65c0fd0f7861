/*
 * Shows the transactions linked to one record in a grid, and opens the transaction editor from it
 * in one of three modes. Open reads the linked record into link_, and FillGrid narrows the query
 * to that record's letter and id. After every fill the Detail button is enabled or disabled for
 * the current row, and GoToDetail opens the record that the row's type and reference id name. The
 * amount column is drawn through a delegate that formats amounts the way the reports do. The
 * protected constructor lets a subclass reuse all of this under its own screen name.
 */
#include "gui/finance/tax_list.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/finance/finance_report.h"
#include "core/finance/tax_lists.h"
#include "core/records/settings.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"

namespace vilmara {
namespace {

constexpr int kAmountColumn = 5;  // tax_amount of view_tax
constexpr int kRefIdColumn = 2;   // 1-based, as the grid reads values
constexpr int kTypeColumn = 3;

// Amounts with two decimals and the marks of the user's language.
class TaxAmountDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The view's locale is ignored on purpose. A value that cannot be read as a number, such as an
  // empty cell, is shown as its plain text instead of as a zero amount.
  QString displayText(const QVariant& value, const QLocale& /*viewLocale*/) const override {
    bool ok = false;
    const double amount = value.toDouble(&ok);
    // The program's own locale, as the reports use it, rather than the view's.
    return ok ? FormatAmount(Money::FromDouble(amount)) : value.toString();
  }
};

}  // namespace

// Registers the screen under the tax list name. TaxListView reaches the same setup through the
// protected constructor with its own name.
TaxList::TaxList(QWidget* parent) : TaxList(QString::fromLatin1(screen::kTaxList), parent) {}

TaxList::TaxList(const QString& name, QWidget* parent) : ListScreen(name, QStringLiteral("Financial"), parent) {
  SetTitle(QStringLiteral("You can record all your financial transactions in Vilmara. Transactions can relate to "
                          "library, contacts, appointments, communication, and services, but you can also enter "
                          "transactions independently."));
  auto* insert = AddButton(QStringLiteral("&New"), QStringLiteral("Enter a new financial transaction."));
  insert->setObjectName(QStringLiteral("insert"));
  auto* update = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select a transaction and edit it."), true);
  update->setObjectName(QStringLiteral("update"));
  auto* remove = AddButton(QStringLiteral("&Delete"), QStringLiteral("Select a transaction and delete it."), true);
  remove->setObjectName(QStringLiteral("delete"));
  detail_ = AddButton(QStringLiteral("De&tail"), QStringLiteral("Select a record and view the details of the record "
                                                               "that this transaction relates to."));
  detail_->setObjectName(QStringLiteral("goto_detail"));
  AddStandardButtons();
  connect(insert, &QPushButton::clicked, this, [this] { OpenTransaction(QStringLiteral("I")); });
  connect(update, &QPushButton::clicked, this, [this] { OpenTransaction(QStringLiteral("U")); });
  connect(remove, &QPushButton::clicked, this, [this] { OpenTransaction(QStringLiteral("D")); });
  // Only the Detail slot is wrapped in Guarded, so an error from DetailFor or OpenScreen is
  // reported instead of leaving the slot.
  connect(detail_, &QPushButton::clicked, this, Guarded([this] { GoToDetail(); }));
  connect(Grid(), &GridList::OpenRequested, this, [this] { OpenTransaction(QStringLiteral("U")); });
  // The selection connection is made on each fill. Qt::UniqueConnection stops repeated fills from
  // stacking duplicates, which would otherwise run UpdateDetail once per fill on every row change.
  connect(Grid(), &GridList::Filled, this, [this] {
    connect(Grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, &TaxList::UpdateDetail,
            Qt::UniqueConnection);
    // Called directly because a fill need not change the current index, and then currentChanged
    // does not fire.
    UpdateDetail();
  });
  Grid()->setItemDelegateForColumn(kAmountColumn, new TaxAmountDelegate(Grid()));
  setWindowTitle(QStringLiteral("My financial transactions"));
  resize(1000, 640);
  FollowTable(QStringLiteral("Tax"));
}

bool TaxList::Open() {
  // "*" asks only for a reload; any other opening names the record.
  const QString text = OpeningText();
  // An opening that starts with "*" leaves link_ as it was, so the reload shows the same record's
  // transactions again.
  if (!text.startsWith(QLatin1Char('*'))) link_ = TransactionLink::Parse(text);
  return ListScreen::Open();
}

QString TaxList::CaptionBase() const {
  // The caption ends with the linked record's description, for example "...related to " followed
  // by a contact's name.
  return QStringLiteral("My financial transactions related to ") + link_.description;
}

QString TaxList::Columns() const {
  // Free field labels 11 and 12 from the settings go into the column list, so those headings
  // follow the user's own labels.
  return TaxListColumns(Settings().FreeFieldLabel(11), Settings().FreeFieldLabel(12));
}

void TaxList::FillGrid() {
  // The SQL and its parameters come back separately from LinkedTaxListQuery, and FillList receives
  // both.
  const TaxListQuery q = LinkedTaxListQuery(link_.letter, link_.id);
  Grid()->FillList(q.sql, Columns(), q.params);
}

void TaxList::OpenTransaction(const QString& mode) {
  // RelatedId and RelatedLetter are virtual. Here they pass on link_, so a new transaction belongs
  // to the linked record. TaxListView passes "0" and an empty letter instead.
  Grid()->OpenFromList(mode, screen::kTaxEdit, RelatedId(), RelatedLetter());
}

void TaxList::UpdateDetail() {
  const int row = Grid()->CurrentRow();
  // Rows are counted from 1, and row 0 means no row is current. Detail is offered only when the
  // row's reference id reads as non-zero. A blank or non-numeric id reads as 0 and keeps the
  // button off.
  detail_->setEnabled(row > 0 && Grid()->Value(row, kRefIdColumn).toLongLong() != 0);
}

void TaxList::GoToDetail() {
  const int row = Grid()->CurrentRow();
  // This check repeats the enabled test, because the slot can run after the selection has gone.
  if (row <= 0) return;
  const auto target = DetailFor(Grid()->Text(row, kTypeColumn), Grid()->Value(row, kRefIdColumn).toLongLong());
  // DetailFor yields nothing when the type text and id do not lead to a screen. The user then gets
  // a note instead of a silent no-op.
  if (!target) {
    ShowMessage(kNote, QStringLiteral("This transaction does not relate to a detail record."));
    return;
  }
  OpenScreen(target->screen, target->opening);
}

}  // namespace vilmara
