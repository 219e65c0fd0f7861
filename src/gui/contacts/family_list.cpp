/*
 * Lists the family relations of one contact and opens the relation editor from that list. Open
 * takes the contact id and the name from the opening text. The id drives the grid's query and is
 * handed to the editor with each New, Edit or Delete; the name fills the caption.
 */
#include "gui/contacts/family_list.h"

#include <QPushButton>

#include "core/contacts/family.h"
#include "gui/framework/grid_list.h"
#include "core/base/screen_names.h"

namespace vilmara {

FamilyList::FamilyList(QWidget* parent)
    : ListScreen(QStringLiteral("family_list"), QStringLiteral("Contacts"), parent) {
  SetTitle(QStringLiteral(
      "You can keep track of all family relationships of this person. If family members of this person are already "
      "in your contacts, you can simply refer to them. Otherwise you can enter the information manually."));
  auto* insert = AddButton(QStringLiteral("&New"), QStringLiteral("Add a new family relation for this person."));
  insert->setObjectName(QStringLiteral("insert"));
  auto* update = AddButton(QStringLiteral("&Edit"), QStringLiteral("Select a family relation of edit it."), true);
  update->setObjectName(QStringLiteral("update"));
  auto* remove = AddButton(QStringLiteral("&Delete"), QStringLiteral("Select a family relation of delete it."), true);
  remove->setObjectName(QStringLiteral("delete"));
  AddStandardButtons();
  // The standard buttons under this screen's own names.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (b->text() == QLatin1String("E&xport"))
      b->setObjectName(QStringLiteral("exportit"));
    else if (b->text() == QLatin1String("&Print"))
      b->setObjectName(QStringLiteral("printit"));
    else if (b->text() == QLatin1String("&Help")) {
      b->setObjectName(QStringLiteral("help"));
      b->setToolTip(QStringLiteral("Need help?"));
    }
  }
  // The mode letter, I, U or D, goes to the editor together with the contact id. An open request
  // from the grid edits the selected row.
  connect(insert, &QPushButton::clicked, this, [this] { OpenRelation(QStringLiteral("I")); });
  connect(update, &QPushButton::clicked, this, [this] { OpenRelation(QStringLiteral("U")); });
  connect(remove, &QPushButton::clicked, this, [this] { OpenRelation(QStringLiteral("D")); });
  connect(Grid(), &GridList::OpenRequested, this, [this] { OpenRelation(QStringLiteral("U")); });
  setWindowTitle(QStringLiteral("Family relationships"));
  resize(1180, 440);
  FollowTable(QStringLiteral("Family"));
}

bool FamilyList::Open() {
  const FamilyListOpening opening = ParseFamilyListOpening(OpeningText());
  contactId_ = opening.contactId;
  name_ = opening.name;
  return ListScreen::Open();
}

QString FamilyList::CaptionBase() const { return QStringLiteral("Family relationships of ") + name_; }

void FamilyList::FillGrid() {
  // The query lists only the chosen contact's rows, sorted by family_srt and then by the member's
  // name. The column captions form one semicolon-separated string.
  Grid()->FillList(QStringLiteral("select * from view_family where fam_con_id = ? order by family_srt,fam_fullname"),
                   QStringLiteral(";;Name of contact;Relationship;Name of  family member;Initials;First name;Gender;"
                                  "Membership;Date of birth;Age;Deceased;Baptised;Confession;Notes;;"),
                   {contactId_});
}

void FamilyList::OpenRelation(const QString& mode) {
  // The contact id is passed on so that a new relation knows its owner.
  Grid()->OpenFromList(mode, screen::kFamilyEdit, QString::number(contactId_));
}

}  // namespace vilmara
