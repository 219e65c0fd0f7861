#pragma once
#include "core/search/found_records.h"
#include "gui/framework/list_screen.h"

class QPushButton;

namespace vilmara {

// "Search results": the records a search found (or the rows of a statement typed on the SQL
// screen). From here a record is opened, the list gets a title, is exported or printed, and
// the search is refined. A search started for a bulk action carries the action out right
// after the list is filled, once the user has confirmed it.
class SearchResults : public ListScreen {
  Q_OBJECT
 public:
  explicit SearchResults(QWidget* parent = nullptr);
  bool Open() override;
  const FoundRecords& Found() const { return found_; }
  void Detail();
  void AskTitle();

 protected:
  void FillGrid() override;
  QString CaptionBase() const override;

 private:
  // Asks the action's question and runs it; true when it was carried out.
  bool CarryOutAction();

  FoundRecords found_;
  QString userTitle_;
  bool adHocFilled_ = false;
  QPushButton* detail_;
};

}  // namespace vilmara
