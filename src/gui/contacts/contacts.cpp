#include "gui/contacts/contacts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/contacts/contact_record.h"
#include "core/base/app_paths.h"
#include "core/base/clock.h"
#include "core/db/database.h"
#include "core/base/dialogs.h"
#include "core/records/error_report.h"
#include "core/records/settings.h"
#include "core/notes/clipboard_notes.h"
#include "gui/exchange/printing.h"
#include "gui/framework/date_field.h"
#include "gui/framework/framework.h"
#include "gui/framework/grid_list.h"
#include "gui/framework/screen_registry.h"
#include "core/base/screen_names.h"

namespace vilmara {
namespace {

const QString kTable = QStringLiteral("Contacts");

template <typename T>
T* Named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// A caption the user wrote (free-field captions): an "&" in it is shown, not an accelerator.
QString Literal(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

void SetUnderlined(QPushButton* button, bool on) {
  QFont font = button->font();
  if (font.underline() == on) return;
  font.setUnderline(on);
  button->setFont(font);
}

// A grid for one frame: labels right of a common left edge, fields stretching.
QGridLayout* FrameGrid(QGroupBox* box) {
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  grid->setColumnStretch(1, 1);
  return grid;
}

}  // namespace

Contacts::Contacts(QWidget* parent) : Screen(QStringLiteral("contacts"), QStringLiteral("Contacts"), parent) {
  setWindowTitle(QStringLiteral("My contacts"));
  // The choice lists, the captions and the rows are read when the card opens.
  BuildForm();
  BuildButtons();
  UpdateButtons();
  resize(1180, 700);
  // A line edit would let the layout squeeze it to a few pixels, clipping what it holds; each
  // keeps room for some ten characters, and the card's least size follows from that.
  const int readable = fontMetrics().horizontalAdvance(QLatin1Char('x')) * 10 + 12;
  for (QLineEdit* field : form_->findChildren<QLineEdit*>())
    if (field->maximumWidth() > readable) field->setMinimumWidth(std::max(field->minimumWidth(), readable));
}

// ---- the card -------------------------------------------------------------------------

void Contacts::BuildForm() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(8);

  intro_ = new QLabel(
      QStringLiteral("Here you can find all information about the members of your community, colleguaes, family and "
                     "friends. For every person you can store all family relationships and communication."),
      this);
  intro_->setWordWrap(true);
  intro_->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(intro_);

  form_ = new QWidget(this);
  layout->addWidget(form_, 1);
  auto* formLayout = new QVBoxLayout(form_);
  formLayout->setContentsMargins(0, 0, 0, 0);
  formLayout->setSpacing(8);

  auto label = [](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, buddy->parentWidget());
    l->setBuddy(buddy);
    return l;
  };
  auto line = [this](QWidget* parent, const QString& column) {
    auto* edit = Named(new QLineEdit(parent), column);
    fields_.Bind(edit, kTable, column);
    return edit;
  };
  auto choice = [this](QWidget* parent, const QString& column, const QString& list) {
    auto* combo = Named(new QComboBox(parent), column);
    combo->setProperty("list", list);
    combo->setMinimumContentsLength(18);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    listChoices_ << combo;
    fields_.Bind(combo, kTable, column);
    return combo;
  };
  auto date = [this](QWidget* parent, const QString& column, int index) {
    auto* field = Named(new DateField(parent), column);
    dates_[static_cast<size_t>(index)] = field;
    fields_.Bind(field, kTable, column);
    connect(field, &DateField::DateChanged, this, &Contacts::UpdateTooltips);
    return field;
  };
  auto picker = [this](QWidget* parent, QLineEdit* field) {
    auto* b = Named(new QToolButton(parent), QStringLiteral("pick_") + field->objectName());
    b->setText(QStringLiteral(".."));
    b->setToolTip(QStringLiteral("Choose from the values you used before."));
    b->setFocusPolicy(Qt::NoFocus);
    const QString column = field->objectName();
    if (field == adres1_)
      connect(b, &QToolButton::clicked, this, &Contacts::PickAddress);
    else
      connect(b, &QToolButton::clicked, this, [this, field, column] { PickInto(field, column); });
    return b;
  };

  // Type and number, above the frames.
  auto* top = new QHBoxLayout();
  top->setSpacing(8);
  type_ = Named(new QComboBox(form_), QStringLiteral("con_type_id"));
  type_->setMinimumContentsLength(20);
  type_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fields_.Bind(type_, kTable, QStringLiteral("con_type_id"));
  number_ = Named(new QLineEdit(form_), QStringLiteral("con_id"));
  number_->setReadOnly(true);
  number_->setFocusPolicy(Qt::NoFocus);
  number_->setAlignment(Qt::AlignRight);
  number_->setFixedWidth(number_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
  top->addWidget(label(QStringLiteral("Type"), type_));
  top->addWidget(type_);
  top->addStretch(1);
  top->addWidget(label(QStringLiteral("Number:"), number_));
  top->addWidget(number_);
  formLayout->addLayout(top);

  // Head of the family and partner: the same rows side by side, so Swap reads at a glance.
  auto person = [&](const QString& caption, const QString& prefix, int firstDate) {
    auto* box = new QGroupBox(caption, form_);
    auto* g = FrameGrid(box);
    QLineEdit* surname = line(box, prefix + QStringLiteral("fullname"));
    QLineEdit* initials = line(box, prefix + QStringLiteral("initials"));
    QLineEdit* first = line(box, prefix + QStringLiteral("firstname"));
    QComboBox* sex = choice(box, prefix + QStringLiteral("sex_type_id"), QStringLiteral("SexTypes"));
    QComboBox* member = choice(box, prefix + QStringLiteral("member_type_id"), QStringLiteral("MemberTypes"));
    initials->setMaximumWidth(initials->fontMetrics().horizontalAdvance(QStringLiteral("M.M.M.M.M.")) + 16);
    const QStringList rows = {QStringLiteral("Surname"), QStringLiteral("Initials"), QStringLiteral("First name"),
                              QStringLiteral("Gender"), QStringLiteral("Membership")};
    const QList<QWidget*> widgets = {surname, initials, first, sex, member};
    for (int r = 0; r < widgets.size(); ++r) {
      g->addWidget(label(rows[r], widgets[r]), r, 0);
      // Names take the frame's width; the short fields keep their own.
      if (widgets[r] == surname || widgets[r] == first)
        g->addWidget(widgets[r], r, 1);
      else
        g->addWidget(widgets[r], r, 1, Qt::AlignLeft);
    }
    const QStringList dateRows = {QStringLiteral("Date of birth"), QStringLiteral("Deceased"),
                                  QStringLiteral("Baptised"), QStringLiteral("Confession")};
    const QStringList dateColumns = {QStringLiteral("birthday"), QStringLiteral("deathday"), QStringLiteral("baptday"),
                                     QStringLiteral("profday")};
    QList<QWidget*> dates;
    for (int i = 0; i < 4; ++i) {
      DateField* d = date(box, prefix + dateColumns[i], firstDate + i);
      dates << d;
      g->addWidget(label(dateRows[i], d), 5 + i, 0);
      g->addWidget(d, 5 + i, 1, Qt::AlignLeft);
    }
    g->setRowStretch(9, 1);
    return std::make_pair(
        box, QList<QWidget*>{surname, initials, first, sex, member, dates[0], dates[1], dates[2], dates[3]});
  };
  auto [personal, head] = person(QStringLiteral("Personal data"), QStringLiteral("con_"), 0);
  auto [partner, part] = person(QStringLiteral("Partner"), QStringLiteral("con_part_"), 4);
  for (int i = 0; i < head.size(); ++i) swapPairs_ << qMakePair(head[i], part[i]);
  surname_ = static_cast<QLineEdit*>(head[0]);
  firstName_ = static_cast<QLineEdit*>(head[2]);

  // Address.
  auto* address = new QGroupBox(QStringLiteral("Address"), form_);
  {
    auto* g = FrameGrid(address);
    adres1_ = line(address, QStringLiteral("con_adres1"));
    adres2_ = line(address, QStringLiteral("con_adres2"));
    postcode_ = line(address, QStringLiteral("con_postcode"));
    city_ = line(address, QStringLiteral("con_city"));
    postcode_->setMaximumWidth(postcode_->fontMetrics().horizontalAdvance(QStringLiteral("0000 WWW")) + 16);
    auto* getPostcode = Named(new QToolButton(address), QStringLiteral("get_postcode"));
    getPostcode->setText(QStringLiteral("Map"));
    getPostcode->setToolTip(
        QStringLiteral("Search on postcode and address. You have to be connected to the Internet!"));
    getPostcode->setFocusPolicy(Qt::NoFocus);
    connect(getPostcode, &QToolButton::clicked, this, &Contacts::LookUpPostcode);
    g->addWidget(label(QStringLiteral("Address"), adres1_), 0, 0);
    g->addWidget(adres1_, 0, 1);
    g->addWidget(picker(address, adres1_), 0, 2);
    g->addWidget(adres2_, 1, 1);
    g->addWidget(picker(address, adres2_), 1, 2);
    auto* place = new QHBoxLayout();
    place->setSpacing(6);
    place->addWidget(postcode_);
    place->addWidget(city_, 1);
    g->addWidget(label(QStringLiteral("Zip code / city"), postcode_), 2, 0);
    g->addLayout(place, 2, 1);
    g->addWidget(picker(address, city_), 2, 2);
    g->addWidget(getPostcode, 3, 1, Qt::AlignLeft);
    g->setRowStretch(4, 1);
    connect(adres1_, &QLineEdit::editingFinished, this,
            [this] { postcodeSearch_ = PostcodeSearchText(city_->text(), adres1_->text()); });
    connect(adres2_, &QLineEdit::editingFinished, this,
            [this] { postcodeSearch_ = PostcodeSearchText(city_->text(), adres2_->text()); });
    connect(postcode_, &QLineEdit::editingFinished, this, [this] { postcodeSearch_ = postcode_->text().trimmed(); });
  }

  // Family situation.
  auto* family = new QGroupBox(QStringLiteral("Family situation"), form_);
  {
    auto* g = FrameGrid(family);
    QComboBox* marital = choice(family, QStringLiteral("con_marital_type_id"), QStringLiteral("MaritalTypes"));
    auto* children = children_ = Named(new QComboBox(family), QStringLiteral("con_children"));
    for (int n = 0; n <= 9; ++n) children->addItem(QString::number(n), qlonglong(n));
    children->setCurrentIndex(-1);
    fields_.Bind(children, kTable, QStringLiteral("con_children"));
    DateField* since = date(family, QStringLiteral("con_part_start"), 8);
    DateField* divorced = date(family, QStringLiteral("con_part_end"), 9);
    reminder_ =
        Named(new QCheckBox(QStringLiteral("Remind me of special days"), family), QStringLiteral("con_reminder"));
    reminder_->setToolTip(QStringLiteral("Dependent on my settings."));
    always_ = Named(new QCheckBox(QStringLiteral("Always"), family), QStringLiteral("con_remind_all"));
    always_->setToolTip(QStringLiteral("Show all birth days, independent of age."));
    fields_.Bind(reminder_, kTable, QStringLiteral("con_reminder"));
    fields_.Bind(always_, kTable, QStringLiteral("con_remind_all"));
    connect(reminder_, &QCheckBox::clicked, this, &Contacts::ReminderClicked);
    connect(always_, &QCheckBox::clicked, this, &Contacts::AlwaysClicked);
    g->addWidget(label(QStringLiteral("Marital state"), marital), 0, 0);
    g->addWidget(marital, 0, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Children"), children), 1, 0);
    g->addWidget(children, 1, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Since"), since), 2, 0);
    g->addWidget(since, 2, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Divorced"), divorced), 3, 0);
    g->addWidget(divorced, 3, 1, Qt::AlignLeft);
    g->addWidget(reminder_, 4, 1);
    g->addWidget(always_, 5, 1);
    g->setRowStretch(6, 1);
  }

  // Contact information.
  auto* contact = new QGroupBox(QStringLiteral("Contact information"), form_);
  {
    auto* g = FrameGrid(contact);
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Tel home"), QStringLiteral("con_telhome")},
        {QStringLiteral("Work"), QStringLiteral("con_telwork")},
        {QStringLiteral("Mobile"), QStringLiteral("con_telgsm")},
        {QStringLiteral("Fax"), QStringLiteral("con_fax")},
        {QStringLiteral("Email"), QStringLiteral("con_email")},
        {QStringLiteral("Member No"), QStringLiteral("con_member_ref")},
    };
    int r = 0;
    for (const auto& [caption, column] : rows) {
      QLineEdit* edit = line(contact, column);
      g->addWidget(label(caption, edit), r, 0);
      g->addWidget(edit, r++, 1);
    }
    QComboBox* area = choice(contact, QStringLiteral("con_area_type_id"), QStringLiteral("AreaTypes"));
    g->addWidget(label(QStringLiteral("Section"), area), r, 0);
    g->addWidget(area, r++, 1, Qt::AlignLeft);
    QLineEdit* remarks = line(contact, QStringLiteral("con_member_notes"));
    g->addWidget(label(QStringLiteral("Remarks"), remarks), r, 0);
    g->addWidget(remarks, r++, 1);
    g->setRowStretch(r, 1);
  }

  // Notes: the free fields, keywords and the notes themselves.
  auto* notesBox = new QGroupBox(QStringLiteral("Notes"), form_);
  {
    auto* g = FrameGrid(notesBox);
    const QStringList columns = {QStringLiteral("con_spec1"), QStringLiteral("con_spec2"), QStringLiteral("con_spec3"),
                                 QStringLiteral("con_keywords")};
    for (int r = 0; r < columns.size(); ++r) {
      QLineEdit* edit = line(notesBox, columns[r]);
      QLabel* caption = label(r < 3 ? QString() : QStringLiteral("Keywords"), edit);
      if (r < 3) specLabels_[static_cast<size_t>(r)] = Named(caption, QStringLiteral("label_") + columns[r]);
      g->addWidget(caption, r, 0);
      g->addWidget(edit, r, 1);
      g->addWidget(picker(notesBox, edit), r, 2);
    }
    notes_ = Named(new QPlainTextEdit(notesBox), QStringLiteral("con_notes"));
    notes_->setTabChangesFocus(true);
    fields_.Bind(notes_, kTable, QStringLiteral("con_notes"));
    auto* enlarge = Named(new QToolButton(notesBox), QStringLiteral("notes_view"));
    enlarge->setText(QStringLiteral("..."));
    enlarge->setToolTip(QStringLiteral("Enlarge the notes field."));
    enlarge->setFocusPolicy(Qt::NoFocus);
    connect(enlarge, &QToolButton::clicked, this, [this] { ViewNotes(notes_, QStringLiteral("Notes")); });
    extNotesButton_ = Named(new QToolButton(notesBox), QStringLiteral("ext_notes_view"));
    extNotesButton_->setText(QStringLiteral("Ext"));
    extNotesButton_->setToolTip(QStringLiteral("View the notes in Havrel."));
    extNotesButton_->setFocusPolicy(Qt::NoFocus);
    extNotesButton_->hide();
    connect(extNotesButton_, &QToolButton::clicked, this, &Contacts::ViewExternalNotes);
    auto* side = new QVBoxLayout();
    side->setSpacing(4);
    side->addWidget(enlarge);
    side->addWidget(extNotesButton_);
    side->addStretch(1);
    g->addWidget(label(QStringLiteral("Notes"), notes_), 4, 0, Qt::AlignTop);
    g->addWidget(notes_, 4, 1);
    g->addLayout(side, 4, 2);
    g->setRowStretch(4, 1);
  }

  // Three columns of two frames; the rows of the frames beside each other share their height.
  auto* frames = new QGridLayout();
  frames->setHorizontalSpacing(10);
  frames->setVerticalSpacing(8);
  frames->addWidget(personal, 0, 0);
  frames->addWidget(partner, 0, 1);
  frames->addWidget(contact, 0, 2);
  frames->addWidget(address, 1, 0);
  frames->addWidget(family, 1, 1);
  frames->addWidget(notesBox, 1, 2);
  for (int c = 0; c < 3; ++c) frames->setColumnStretch(c, 1);
  frames->setRowStretch(1, 1);
  formLayout->addLayout(frames, 1);

  // One label width in every frame, so the fields start on one line per column.
  int labelWidth = 0;
  const QList<QGroupBox*> boxes = {personal, partner, contact, address, family, notesBox};
  for (QGroupBox* box : boxes)
    for (QLabel* l : box->findChildren<QLabel*>()) labelWidth = std::max(labelWidth, l->sizeHint().width());
  for (QGroupBox* box : boxes) static_cast<QGridLayout*>(box->layout())->setColumnMinimumWidth(0, labelWidth);

  connect(surname_, &QLineEdit::textChanged, this, &Contacts::UpdateCaption);
  connect(firstName_, &QLineEdit::textChanged, this, &Contacts::UpdateCaption);
}

void Contacts::BuildButtons() {
  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = Named(new QPushButton(text, this), QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
  };

  // The navigation bar.
  nav_ = Named(new QWidget(this), QStringLiteral("conn"));
  nav_->setToolTip(QStringLiteral("Click here to navigate through the records."));
  auto* navLayout = new QHBoxLayout(nav_);
  navLayout->setContentsMargins(0, 0, 0, 0);
  navLayout->setSpacing(2);
  auto navButton = [this, navLayout](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = Named(new QToolButton(nav_), QString::fromLatin1(name));
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    navLayout->addWidget(b);
    return b;
  };
  navFirst_ = navButton("conn_first", QStyle::SP_MediaSkipBackward, QStringLiteral("First contact"));
  navPrevious_ = navButton("conn_previous", QStyle::SP_MediaSeekBackward, QStringLiteral("Previous contact"));
  navPosition_ = Named(new QLabel(nav_), QStringLiteral("conn_position"));
  navPosition_->setAlignment(Qt::AlignCenter);
  navPosition_->setMinimumWidth(navPosition_->fontMetrics().horizontalAdvance(QStringLiteral("00000 from 00000")) + 12);
  navLayout->addWidget(navPosition_);
  navNext_ = navButton("conn_next", QStyle::SP_MediaSeekForward, QStringLiteral("Next contact"));
  navLast_ = navButton("conn_last", QStyle::SP_MediaSkipForward, QStringLiteral("Last contact"));
  connect(navFirst_, &QToolButton::clicked, this, &Contacts::MoveFirst);
  connect(navPrevious_, &QToolButton::clicked, this, &Contacts::MovePrevious);
  connect(navNext_, &QToolButton::clicked, this, &Contacts::MoveNext);
  connect(navLast_, &QToolButton::clicked, this, &Contacts::MoveLast);

  insert_ = button(QStringLiteral("&New"), "insert", QStringLiteral("Add a new contact."));
  delete_ = button(QStringLiteral("&Delete"), "delete", QStringLiteral("Delete this contact."));
  family_ = button(QStringLiteral("&Family"), "goto_family", QStringLiteral("The family of this contact."));
  comm_ = button(QStringLiteral("&Communicate"), "goto_comm", QStringLiteral("Your communication with this contact."));
  agenda_ = button(QStringLiteral("&Agenda"), "goto_agenda", QStringLiteral("The appointments with this contact."));
  lending_ = button(QStringLiteral("&Lending"), "goto_lending",
                    QStringLiteral("What you lent to or borrowed from this contact."));
  tax_ = button(QStringLiteral("&Transactions"), "goto_tax", QStringLiteral("Enter financial transactions."));
  pic_ = button(QStringLiteral("P&ictures"), "goto_pic", QStringLiteral("Add pictures and photos."));
  postit_ = button(QStringLiteral("N&ote"), "goto_postit", QStringLiteral("Add a note to this contact."));
  swap_ = button(QStringLiteral("S&wap"), "swap", QStringLiteral("Swap the head of the family and partner."));
  envelop_ = button(QStringLiteral("Lette&r"), "goto_envelop",
                    QStringLiteral("Send a letter, an email, of call this person."));
  QPushButton* search = button(QStringLiteral("&Search"), "searchit", QStringLiteral("Search ..."));
  QPushButton* print = button(QStringLiteral("&Print"), "printit", QStringLiteral("Print this screen."));
  QPushButton* help = button(QStringLiteral("&Help"), "help", QStringLiteral("Need help?"));
  QPushButton* back = button(QStringLiteral("&Back"), "back",
                             QStringLiteral("Back to the previous screen. Your changes are automatically saved."));

  connect(insert_, &QPushButton::clicked, this, &Contacts::NewOrSave);
  connect(delete_, &QPushButton::clicked, this, &Contacts::DeleteShown);
  connect(swap_, &QPushButton::clicked, this, &Contacts::Swap);
  connect(back, &QPushButton::clicked, this, &Contacts::Back);
  connect(help, &QPushButton::clicked, this, &Screen::Help);
  connect(print, &QPushButton::clicked, this, [this] { PrintScreen(this); });
  connect(search, &QPushButton::clicked, this,
          [] { OpenScreen(screen::kSearch, QStringLiteral("*contacts")); });
  auto name = [this] { return firstName_->text(); };
  auto surname = [this] { return surname_->text(); };
  connect(family_, &QPushButton::clicked, this, [=, this] {
    OpenLinked(QStringLiteral("family_list"), ContactLinkText(ShownContactId(), name(), surname()));
  });
  connect(comm_, &QPushButton::clicked, this,
          [=, this] { OpenLinked(QStringLiteral("comm_list"), ContactLinkText(ShownContactId(), name(), surname())); });
  connect(agenda_, &QPushButton::clicked, this, [=, this] {
    OpenLinked(QStringLiteral("agenda_list"), ContactLinkText(ShownContactId(), name(), surname()));
  });
  connect(lending_, &QPushButton::clicked, this, [=, this] {
    OpenLinked(QStringLiteral("lend_list"), ContactLendingText(ShownContactId(), name(), surname()));
  });
  connect(tax_, &QPushButton::clicked, this, [this] {
    OpenLinked(QStringLiteral("tax_list"), QStringLiteral("C;%1;").arg(ShownContactId()) + windowTitle());
  });
  connect(pic_, &QPushButton::clicked, this,
          [this] { OpenLinked(QStringLiteral("pic_list"), QStringLiteral("%1;C").arg(ShownContactId())); });
  connect(postit_, &QPushButton::clicked, this, [this] {
    OpenLinked(QStringLiteral("postit_edit"), QStringLiteral("C;%1;").arg(ShownContactId()) + windowTitle());
  });
  connect(envelop_, &QPushButton::clicked, this, [this] { OpenLinked(QStringLiteral("envelop"), QString()); });

  // Two rows: moving and what hangs on the contact; then the contact itself and leaving.
  auto* links = new QHBoxLayout();
  links->setSpacing(6);
  links->addWidget(nav_);
  links->addStretch(1);
  for (QPushButton* b : {family_, comm_, agenda_, lending_, tax_, pic_, postit_}) links->addWidget(b);
  auto* actions = new QHBoxLayout();
  actions->setSpacing(6);
  for (QPushButton* b : {insert_, delete_, swap_, envelop_, search}) actions->addWidget(b);
  actions->addStretch(1);
  for (QPushButton* b : {print, help, back}) actions->addWidget(b);
  auto* main = static_cast<QVBoxLayout*>(layout());
  main->addLayout(links);
  main->addLayout(actions);
}

void Contacts::FillChoiceLists() {
  const QVariant keep = type_->currentData();
  type_->clear();
  // Every contact has a type: the empty first row of the list is not offered.
  const RowSet rows = OpenRecords(
      QStringLiteral("select type_id, type_val from ContactTypes where type_id > 1 order by type_srt, type_val"));
  for (int r = 0; r < rows.Count(); ++r) type_->addItem(rows.At(r, 1).toString(), rows.At(r, 0));
  type_->setCurrentIndex(keep.isValid() ? type_->findData(keep) : -1);
  for (QComboBox* list : listChoices_) FillListChoice(list, list->property("list").toString());
}

void Contacts::ReadFreeFieldCaptions() {
  const char* fallback[] = {"Field 1", "Field 2", "Field 3"};
  for (int i = 0; i < 3; ++i) {
    const QString text = Settings().FreeFieldLabel(4 + i).trimmed();
    specLabels_[static_cast<size_t>(i)]->setText(text.isEmpty() ? QString::fromLatin1(fallback[i]) : Literal(text));
  }
}

// ---- opening -----------------------------------------------------------------------------

bool Contacts::Open() {
  QString text = OpeningText();
  const bool force = text.startsWith(QLatin1Char('*'));
  if (force) text.remove(0, 1);
  if (!force && open_) {
    UpdateUnderlines();
    return true;
  }
  // Shown again while the user was editing: what was typed is stored first, or given up.
  if (open_ && StoreShown(QLatin1Char('X')) == Outcome::Stay) return true;
  Reload(text.trimmed());
  return true;
}

void Contacts::Reload(const QString& rest) {
  record_ = std::make_unique<RecordBinding>(CurrentDatabase(), kTable, QStringLiteral("con_id"));
  FillChoiceLists();
  ReadFreeFieldCaptions();
  ids_.clear();
  pos_ = 0;
  newRow_ = false;
  caller_ = {};
  if (rest.isEmpty()) {
    source_ = Source::All;
    const RowSet rows = OpenRecords(QStringLiteral("select con_id from Contacts order by con_id desc"));
    ids_.reserve(rows.Count());
    for (int r = 0; r < rows.Count(); ++r) ids_ << rows.At(r, 0).toLongLong();
  } else if (rest == QLatin1String("&")) {
    source_ = Source::Caller;
    caller_ = NavigationCallerOf(objectName());
  } else {
    source_ = Source::One;
    bool ok = false;
    const qint64 id = rest.toLongLong(&ok);
    if (ok && id > 0) ids_ << id;
  }
  open_ = true;
  if (source_ == Source::Caller)
    ShowCallerRow();
  else if (!ids_.isEmpty())
    ShowRow(0);
  else if (source_ == Source::All)
    StartNewRow();  // an empty table starts a new contact at once
  else
    ShowNothing();
}

// ---- showing a row -------------------------------------------------------------------------

void Contacts::ShowRow(int index) {
  while (!ids_.isEmpty()) {
    index = std::clamp(index, 0, static_cast<int>(ids_.size()) - 1);
    if (record_->Load(ids_[index])) break;
    ids_.removeAt(index);  // deleted meanwhile, elsewhere
  }
  if (ids_.isEmpty()) {
    if (source_ == Source::All)
      StartNewRow();
    else
      ShowNothing();
    return;
  }
  pos_ = index;
  ReadLoadedRow();
}

void Contacts::ReadLoadedRow() {
  // A number of children beyond the list (brought in by an import) is offered as it is, so
  // that storing another change never empties it.
  const QVariant children = record_->Value(QStringLiteral("con_children"));
  if (!children.isNull() && children_->findData(children.toLongLong()) < 0)
    children_->addItem(children.toString(), children.toLongLong());
  newRow_ = false;
  shown_ = true;
  fields_.ReadFrom(*record_);
  extNotes_ = record_->Value(QStringLiteral("con_ext_notes")).toString();
  AfterShow();
}

void Contacts::ShowCallerRow() {
  GridList* grid = caller_.grid.data();
  if (!grid || grid->RowCount() == 0) {
    ShowNothing();
    return;
  }
  if (grid->CurrentRow() == 0) grid->SetCurrentRow(1);
  ids_ = {grid->Value(grid->CurrentRow(), caller_.idColumn).toLongLong()};
  if (!record_->Load(ids_.first())) {
    ShowNothing();
    UpdatePosition();
    return;
  }
  pos_ = 0;
  ReadLoadedRow();
}

void Contacts::StartNewRow() {
  record_->StartNew();
  fields_.ReadFrom(*record_);
  // The empty choice of each list, as the table's defaults would store it.
  for (QComboBox* list : listChoices_) fields_.SetValueOf(list, 1);
  type_->setCurrentIndex(-1);
  // A household's days are reminded unless the user says otherwise: that is why its dates
  // are entered.
  reminder_->setChecked(true);
  extNotes_.clear();
  newRow_ = true;
  shown_ = true;
  fields_.MarkClean();
  AfterShow();
  surname_->setFocus();
}

void Contacts::ShowNothing() {
  record_->StartNew();
  fields_.ReadFrom(*record_);
  ids_.clear();
  extNotes_.clear();
  newRow_ = false;
  shown_ = false;
  AfterShow();
}

void Contacts::AfterShow() {
  postcodeSearch_.clear();
  const qint64 id = ShownContactId();
  number_->setText(id > 0 ? QString::number(id) : QString());
  extNotesButton_->setVisible(!extNotes_.trimmed().isEmpty());
  form_->setEnabled(shown_);
  UpdateCaption();
  UpdateButtons();
  UpdateTooltips();
  UpdateUnderlines();
  UpdatePosition();
  fields_.MarkClean();
  if (id > 0) QTimer::singleShot(0, this, &Contacts::ShowNoteIfAny);
}

qint64 Contacts::ShownContactId() const { return shown_ && !newRow_ ? record_->Id() : 0; }

QString Contacts::PositionText() const {
  if (source_ == Source::Caller) {
    const GridList* grid = caller_.grid.data();
    if (!grid || grid->RowCount() == 0) return QStringLiteral("0 from 0");
    return QStringLiteral("%1 from %2").arg(std::max(grid->CurrentRow(), 1)).arg(grid->RowCount());
  }
  if (newRow_) return QStringLiteral("%1 from %1").arg(ids_.size() + 1);
  if (!shown_) return QStringLiteral("0 from 0");
  return QStringLiteral("%1 from %2").arg(pos_ + 1).arg(ids_.size());
}

qint64 Contacts::TypeId() const {
  const QVariant data = type_->currentData();
  return type_->currentIndex() >= 0 && data.isValid() ? data.toLongLong() : 0;
}

void Contacts::UpdateCaption() {
  if (!shown_) {
    setWindowTitle(QStringLiteral("My contacts"));
    return;
  }
  setWindowTitle(ContactCaption(newRow_ ? 0 : record_->Id(), firstName_->text(), surname_->text()));
}

void Contacts::UpdateButtons() {
  const bool stored = ShownContactId() > 0;
  for (QPushButton* b : {delete_, family_, comm_, agenda_, lending_, tax_, pic_, postit_, swap_, envelop_})
    b->setEnabled(stored);
  insert_->setText(newRow_ ? QStringLiteral("&Save") : QStringLiteral("&New"));
  insert_->setToolTip(newRow_ ? QStringLiteral("Store this new contact.") : QStringLiteral("Add a new contact."));
  insert_->setEnabled(source_ == Source::All && open_);
}

void Contacts::UpdateTooltips() {
  const QDate today = Today();
  auto at = [this](int i) { return dates_[static_cast<size_t>(i)]->Date(); };
  auto set = [this](int i, const QString& tip) {
    DateField* field = dates_[static_cast<size_t>(i)];
    field->setToolTip(tip);
    field->Edit()->setToolTip(tip);
  };
  set(0, BirthdayTooltip(at(0), at(1), today));
  set(4, BirthdayTooltip(at(4), at(5), today));
  set(8, PartnershipTooltip(at(8), at(9), at(1), at(5), today));
}

void Contacts::UpdateUnderlines() {
  const qint64 id = ShownContactId();
  const ContactLinks links = id > 0 ? ReadContactLinks(CurrentDatabase(), id) : ContactLinks{};
  SetUnderlined(family_, links.family);
  SetUnderlined(comm_, links.communication);
  SetUnderlined(agenda_, links.agenda);
  SetUnderlined(lending_, links.lending);
}

void Contacts::UpdatePosition() {
  navPosition_->setText(PositionText());
  const bool walking = source_ != Source::One && open_;
  for (QToolButton* b : {navFirst_, navPrevious_, navNext_, navLast_}) b->setEnabled(walking);
}

void Contacts::ShowNoteIfAny() {
  const qint64 id = ShownContactId();
  if (id <= 0 || !HasCurrentDatabase()) return;
  const bool hasNote = HasClipboardNote(CurrentDatabase(), QStringLiteral("C"), id);
  QFont font = postit_->font();
  font.setBold(hasNote);
  postit_->setFont(font);
  // The note opens beside the card by itself, once the note window is there.
  if (hasNote && isVisible() && IsScreenRegistered(screen::kPostitEdit)) {
    OpenScreen(screen::kPostitEdit, QStringLiteral("C;%1;").arg(id) + windowTitle());
    activateWindow();
  }
}

// ---- storing and moving ----------------------------------------------------------------------

Contacts::Outcome Contacts::StoreShown(QChar letter, bool evenUntouched) {
  if (!shown_) return Outcome::Nothing;
  for (DateField* date : dates_)
    if (!date->Validate()) return Outcome::Stay;
  if (!evenUntouched && !fields_.IsChanged()) return Outcome::Nothing;
  const bool closing = letter == QLatin1Char('X');
  const QString missing = ContactMissingFields(TypeId(), surname_->text());
  if (!missing.isEmpty()) {
    const int answer = ReportError(QString(letter) + missing);
    return closing && answer == 6 ? Outcome::Discarded : Outcome::Stay;
  }
  const RecordBinding::State before = record_->SaveState();
  qint64 id = 0;
  try {
    fields_.WriteTo(*record_);
    Transaction transaction(CurrentDatabase());
    id = record_->Store();
    transaction.Commit();
  } catch (const DbError& e) {
    record_->RestoreState(before);
    const int answer = ReportError(QString(letter), e.Message());
    return closing && answer == 6 ? Outcome::Discarded : Outcome::Stay;
  }
  if (newRow_) {
    // The new contact takes its place at the end of what the screen walks.
    newRow_ = false;
    ids_ << id;
    pos_ = static_cast<int>(ids_.size()) - 1;
  }
  fields_.MarkClean();
  number_->setText(QString::number(id));
  UpdateCaption();
  UpdateButtons();
  UpdateUnderlines();
  UpdatePosition();
  emit ContactStored(id);
  return Outcome::Stored;
}

void Contacts::Step(Move move) {
  if (!open_) return;
  if (source_ == Source::Caller) {
    StepCaller(move);
    return;
  }
  if (source_ != Source::All) return;
  const int count = static_cast<int>(ids_.size());
  const int here = newRow_ ? count : pos_;
  int target = here;
  switch (move) {
    case Move::First: target = 0; break;
    case Move::Previous: target = std::max(0, here - 1); break;
    case Move::Next: target = std::min(count - 1, here + 1); break;
    case Move::Last: target = count - 1; break;
  }
  if (target < 0 || target == here || (newRow_ && target >= count)) return;  // at the end: nothing moves
  if (StoreShown(QLatin1Char('N')) == Outcome::Stay) return;
  ShowRow(target);
}

void Contacts::StepCaller(Move move) {
  GridList* grid = caller_.grid.data();
  if (!grid || grid->RowCount() == 0) return;
  const int count = grid->RowCount();
  const int here = std::max(grid->CurrentRow(), 1);
  int target = here;
  switch (move) {
    case Move::First: target = 1; break;
    case Move::Previous: target = std::max(1, here - 1); break;
    case Move::Next: target = std::min(count, here + 1); break;
    case Move::Last: target = count; break;
  }
  if (target == here && grid->CurrentRow() == here) return;  // at the end: no reload
  if (StoreShown(QLatin1Char('N')) == Outcome::Stay) return;
  grid->SetCurrentRow(target);
  ShowCallerRow();
}

void Contacts::NewOrSave() {
  if (newRow_) {
    StoreShown(QLatin1Char('N'), true);  // an incomplete contact stays on screen, reported
    return;
  }
  if (source_ != Source::All || !open_) return;
  if (StoreShown(QLatin1Char('N')) == Outcome::Stay) return;
  StartNewRow();
}

void Contacts::Back() {
  if (open_) {
    const Outcome outcome = StoreShown(QLatin1Char('X'));
    if (outcome == Outcome::Stay) return;
    if (outcome == Outcome::Discarded && shown_) {
      // What was typed is given up: the card shows the stored contact again.
      if (newRow_)
        ShowNothing();
      else
        ShowRow(pos_);
    }
  }
  open_ = false;
  UpdateButtons();
  hide();
}

void Contacts::closeEvent(QCloseEvent* event) {
  if (open_ && shown_ && fields_.IsChanged() && !ConfirmClose(windowTitle())) {
    event->ignore();
    return;
  }
  open_ = false;
  UpdateButtons();
  event->accept();
}

bool Contacts::event(QEvent* event) {
  // Back from the family, communication or agenda: their rows may have changed.
  if (event->type() == QEvent::WindowActivate && open_ && isVisible()) UpdateUnderlines();
  return Screen::event(event);
}

// ---- the contact's own buttons ---------------------------------------------------------------

void Contacts::DeleteShown() {
  const qint64 id = ShownContactId();
  if (id <= 0) return;
  if (!ShowMessage(kConfirmDestructive,
                   QStringLiteral("Do you want to delete this information?\r\n\r\nAll family relationships of "
                                  "and communication with this contact will be deleted as well !")))
    return;
  ContactDeleteResult result;
  try {
    result = DeleteContact(CurrentDatabase(), id, Paths().picturesFolder);
  } catch (const DbError& e) {
    ReportError(QStringLiteral("D"), e.Message());
    return;
  }
  if (!result.deleted) {
    ReportError(QStringLiteral("D"), result.refusal);
    return;
  }
  emit ContactDeleted(id);
  ids_.removeAll(id);
  if (source_ != Source::All || ids_.isEmpty()) {
    open_ = false;
    ShowNothing();
    hide();
    return;
  }
  ShowRow(pos_ > 0 ? pos_ - 1 : 0);
}

void Contacts::Swap() {
  if (ShownContactId() <= 0) return;
  if (!ShowMessage(kConfirm, QStringLiteral("This function swaps the head of the family and the partner. You can "
                                            "reverse this at any time.\r\nDo you want to do this now?")))
    return;
  for (const auto& [head, partner] : swapPairs_) {
    const QVariant h = fields_.ValueOf(head);
    fields_.SetValueOf(head, fields_.ValueOf(partner));
    fields_.SetValueOf(partner, h);
  }
}

void Contacts::ReminderClicked() {
  if (!reminder_->isChecked()) always_->setChecked(false);
}

void Contacts::AlwaysClicked() {
  if (always_->isChecked()) reminder_->setChecked(true);
}

void Contacts::PickInto(QLineEdit* field, const QString& column) { PickValue(field, kTable, column); }

void Contacts::PickAddress() {
  const QString before = adres1_->text();
  PickValue(adres1_, kTable, QStringLiteral("con_adres1"));
  if (adres1_->text() == before) return;
  // Another household at this address: take the rest of it along.
  if (const auto rest = CompleteAddress(CurrentDatabase(), adres1_->text())) {
    adres2_->setText(rest->line2);
    postcode_->setText(rest->postcode);
    city_->setText(rest->city);
  }
}

void Contacts::LookUpPostcode() {
  const QString text = postcodeSearch_.isEmpty() ? postcode_->text().trimmed() : postcodeSearch_;
  OpenDocument(this, PostcodeSearchUrl(text).toString(QUrl::FullyEncoded));
}

void Contacts::OpenLinked(const QString& screen, const QString& openingText) {
  if (StoreShown(QLatin1Char('N')) == Outcome::Stay) return;
  if (screen != QLatin1String("envelop") && ShownContactId() <= 0) return;
  OpenScreen(screen, openingText);
}

void Contacts::ViewExternalNotes() {
  // Brought in from the member administration; read here, never written back.
  QString copy = extNotes_;
  CurrentDialogs().EditNotes(QStringLiteral("Notes"), &copy);
}

}  // namespace vilmara
