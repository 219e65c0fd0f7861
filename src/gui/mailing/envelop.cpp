/*
 * The "Call contact" screen reads the household that the contact screen shows, widget by widget,
 * through each widget's object name. It composes that household's address in the chosen style into
 * a read-only box and onto the clipboard, and it lists the card's e-mail addresses and telephone
 * numbers so they can be opened as mailto and tel links. Reload takes the fields again each time
 * the screen opens or its window is activated, and the screen closes itself when the card shows no
 * stored contact. Letters and faxes go through Mailing::Run with a one-row search on the stored
 * contact id, so they use what the database holds rather than the card's widgets.
 */
#include "gui/mailing/envelop.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/dialogs.h"
#include "core/base/screen_names.h"
#include "core/mailing/contact_links.h"
#include "core/search/found_records.h"
#include "gui/contacts/contacts.h"
#include "gui/framework/form_rows.h"
#include "gui/framework/framework.h"
#include "gui/framework/guard.h"
#include "gui/framework/screen_registry.h"
#include "gui/mailing/mailing.h"

namespace vilmara {
namespace {

// Looks for a line edit with this object name first, then a combo box, whose shown text is used
// rather than its data. Any other widget, or no match at all, gives an empty string, so a renamed
// field on the contact card quietly leaves a blank in the address.
QString FieldText(const QWidget* card, const char* name) {
  const QString object = QString::fromLatin1(name);
  if (auto* line = card->findChild<QLineEdit*>(object)) return line->text();
  if (auto* choice = card->findChild<QComboBox*>(object)) return choice->currentText();
  return {};
}

// Both ways Dial can fail share this message, with the reason added after a blank line.
void DialFailed(const QString& reason) {
  ShowMessage(kProblem, QStringLiteral("The dialing has failed.\r\n\r\nThe message is: ") + reason);
}

}  // namespace

Envelop::Envelop(QWidget* parent) : Screen(QString::fromLatin1(screen::kEnvelop), QStringLiteral("Contacts"), parent) {
  setWindowTitle(QStringLiteral("Call contact"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(10);
  layout->addWidget(Introduction(
      QStringLiteral("Vilmara can compose the address below in several styles and puts it on the clipboard at once. "
                     "Choose the style you want, go to your word processor and paste the address into your letter. "
                     "Or let Vilmara make a completed letter for you straight away."),
      this));

  auto* top = new QGridLayout();
  top->setHorizontalSpacing(12);
  top->setVerticalSpacing(4);
  auto* styleLabel = new QLabel(QStringLiteral("Select the style:"), this);
  styles_ = new QListWidget(this);
  styles_->setObjectName(QStringLiteral("env_type"));
  styles_->addItems(AddressStyleNames());
  // The list is tall enough for five rows plus its frame and a small margin, so any further styles
  // would scroll.
  styles_->setFixedHeight(styles_->sizeHintForRow(0) * 5 + 2 * styles_->frameWidth() + 4);
  styles_->setMinimumWidth(styles_->sizeHintForColumn(0) + 24);
  styleLabel->setBuddy(styles_);
  auto* addressLabel = new QLabel(QStringLiteral("Attention of:"), this);
  address_ = new QPlainTextEdit(this);
  address_->setObjectName(QStringLiteral("env_rtext"));
  address_->setReadOnly(true);
  address_->setMinimumHeight(address_->fontMetrics().lineSpacing() * 7 + 12);
  address_->setMinimumWidth(300);
  attention_ = new QCheckBox(QStringLiteral("Attention of"), this);
  attention_->setObjectName(QStringLiteral("letter_adr"));
  // Checked at the start, so the first composed address includes the attention line.
  attention_->setChecked(true);
  top->addWidget(styleLabel, 0, 0);
  top->addWidget(addressLabel, 0, 1);
  top->addWidget(styles_, 1, 0, Qt::AlignTop);
  // The address box spans rows 1 and 2, which puts the checkbox under the style list and beside
  // the address.
  top->addWidget(address_, 1, 1, 2, 1);
  top->addWidget(attention_, 2, 0, Qt::AlignTop);
  top->setColumnStretch(1, 1);
  layout->addLayout(top);

  // With autoDefault off, pressing Enter on this screen does not press whichever button happens to
  // come first.
  auto button = [this](const QString& text, const char* name, const QString& tip) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
  };
  const QString templateTip =
      QStringLiteral("Generate a %1 with this address. You can edit the templates in Notepad.");
  QPushButton* letter = button(QStringLiteral("Send &Letter"), "send_letter", templateTip.arg(QStringLiteral("letter")));
  QPushButton* fax = button(QStringLiteral("Send &Fax"), "send_fax", templateTip.arg(QStringLiteral("fax")));
  auto* letters = new QHBoxLayout();
  letters->addStretch(1);
  letters->addWidget(letter);
  letters->addWidget(fax);
  layout->addLayout(letters);

  // The list is handed back through the reference parameter, which is how phones_ and emails_ get
  // set by the two calls below. The action button must therefore exist before each call.
  auto frame = [this](const QString& title, const QString& text, QListWidget*& list, const char* listName,
                      QPushButton* action) {
    auto* box = new QGroupBox(title, this);
    auto* inside = new QVBoxLayout(box);
    auto* label = new QLabel(text, box);
    label->setWordWrap(true);
    list = new QListWidget(box);
    list->setObjectName(QString::fromLatin1(listName));
    list->setFixedHeight(list->fontMetrics().lineSpacing() * 3 + 14);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(action);
    inside->addWidget(label);
    inside->addWidget(list);
    inside->addLayout(row);
    return box;
  };
  dial_ = button(QStringLiteral("&Call"), "dial", QStringLiteral("Select a telephone number and let your telephone "
                                                                 "program dial it."));
  sendEmail_ = button(QStringLiteral("Send &Email"), "send_email",
                      QStringLiteral("Select an email address and start a new email."));
  auto* frames = new QHBoxLayout();
  frames->setSpacing(12);
  frames->addWidget(frame(QStringLiteral("Phone numbers"),
                          QStringLiteral("Vilmara can call one of below phone numbers for you:"), phones_, "env_tel",
                          dial_));
  frames->addWidget(frame(QStringLiteral("Email"),
                          QStringLiteral("Vilmara can also send an email using your default email program."), emails_,
                          "env_email", sendEmail_));
  layout->addLayout(frames);
  layout->addStretch(1);

  QPushButton* back = button(QStringLiteral("&Back"), "back", QStringLiteral("Back to the previous screen."));
  QPushButton* help = button(QStringLiteral("Need help?"), "help", QStringLiteral("Need help?"));
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(help);
  buttons->addStretch(1);
  buttons->addWidget(back);
  layout->addLayout(buttons);

  // Both signals are connected, so clicking the row that is already selected still recomposes the
  // address and puts it back on the clipboard.
  connect(styles_, &QListWidget::currentRowChanged, this, [this] { Compose(); });
  connect(styles_, &QListWidget::itemClicked, this, [this] { Compose(); });
  connect(attention_, &QCheckBox::toggled, this, [this] { Compose(); });
  connect(letter, &QPushButton::clicked, this, Guarded([this] { SendLetter(); }));
  connect(fax, &QPushButton::clicked, this, Guarded([this] { SendFax(); }));
  connect(sendEmail_, &QPushButton::clicked, this, &Envelop::SendEmail);
  connect(dial_, &QPushButton::clicked, this, &Envelop::Dial);
  connect(back, &QPushButton::clicked, this, &Envelop::Back);
  connect(help, &QPushButton::clicked, this, &Envelop::Help);
  resize(640, 520);
}

// Only finds the contact screen if it is already loaded. Otherwise this is null, and Reload treats
// that the same as having no contact.
Contacts* Envelop::Card() const { return qobject_cast<Contacts*>(LoadedScreen(QString::fromLatin1(screen::kContacts))); }

// Opening succeeds only when the card shows a stored contact; otherwise it fails.
bool Envelop::Open() { return Reload(); }

bool Envelop::event(QEvent* event) {
  // Each return to this screen follows the contact card as it is now.
  if (event->type() == QEvent::WindowActivate && isVisible() && !Reload()) close();
  // The base handling runs in every case, even after close() on a failed reload.
  return Screen::event(event);
}

// The id is checked before any field is read. An id of 0 or below (no card, or a contact not yet
// stored) returns false and leaves contact_ and the lists as they were. The fields are copied into
// contact_ so that Compose works from this copy and not from the card.
bool Envelop::Reload() {
  Contacts* card = Card();
  contactId_ = card ? card->ShownContactId() : 0;
  if (contactId_ <= 0) return false;
  contact_.fullname = FieldText(card, "con_fullname");
  contact_.initials = FieldText(card, "con_initials");
  contact_.firstname = FieldText(card, "con_firstname");
  contact_.gender = FieldText(card, "con_sex_type_id");
  contact_.partFullname = FieldText(card, "con_part_fullname");
  contact_.partInitials = FieldText(card, "con_part_initials");
  contact_.partFirstname = FieldText(card, "con_part_firstname");
  contact_.partGender = FieldText(card, "con_part_sex_type_id");
  contact_.adres1 = FieldText(card, "con_adres1");
  contact_.adres2 = FieldText(card, "con_adres2");
  contact_.postcode = FieldText(card, "con_postcode");
  contact_.city = FieldText(card, "con_city");
  // The name is trimmed so that a missing first name leaves no leading space: "" + ' ' + "Smith"
  // gives "Smith".
  setWindowTitle(QStringLiteral("Call contact: ") + (contact_.firstname + QLatin1Char(' ') + contact_.fullname).trimmed());

  // Only on the first load is row 0 chosen, and signals are blocked so Compose does not run twice.
  // Later reloads keep the style the user picked.
  if (styles_->currentRow() < 0) {
    const QSignalBlocker quiet(styles_);
    styles_->setCurrentRow(0);
  }
  Compose();

  // Several addresses in the e-mail field are kept apart by ";" on the card, and so stored.
  if (auto* email = card->findChild<QLineEdit*>(QStringLiteral("con_email"))) {
    QString normalised;
    const QStringList entries = EmailEntries(email->text(), &normalised);
    // The card's field is written only when normalising changed the text, so an unchanged field is
    // left untouched.
    if (normalised != email->text()) email->setText(normalised);
    emails_->clear();
    emails_->addItems(entries);
  }
  // The first entry is preselected, so Send Email and Call work without a click in the list. Each
  // button is disabled when its list is empty.
  emails_->setCurrentRow(emails_->count() > 0 ? 0 : -1);
  sendEmail_->setEnabled(emails_->count() > 0);
  phones_->clear();
  // The three number fields of the card are read in this order: home, work, and the third one.
  phones_->addItems(PhoneEntries(FieldText(card, "con_telhome"), FieldText(card, "con_telwork"),
                                 FieldText(card, "con_telgsm")));
  phones_->setCurrentRow(phones_->count() > 0 ? 0 : -1);
  dial_->setEnabled(phones_->count() > 0);
  return true;
}

QString Envelop::AddressText() const { return address_->toPlainText(); }

void Envelop::Compose() {
  // A current row of -1 is clamped to style 0. The row is cast straight to AddressStyle, so the
  // order of AddressStyleNames must match the order of the enum.
  const int row = std::max(0, styles_->currentRow());
  const QString text = ComposeAddress(contact_, static_cast<AddressStyle>(row), attention_->isChecked()).Text();
  address_->setPlainText(text);
  address_->selectAll();
  // Each compose replaces the clipboard, including the one that runs on every reload after the
  // window is activated.
  QApplication::clipboard()->setText(text);
}

void Envelop::SendFromTemplate(const QString& name) {
  // If no stored contact was loaded, nothing is sent.
  if (contactId_ <= 0) return;
  FoundRecords one;
  one.kind = SearchKind::kContacts;
  // This is a search for exactly one contact, by id. The kind, action and mailingName fields tell
  // Mailing::Run which template to merge. Run shows its own message when the row or the template
  // is missing.
  one.statement = QStringLiteral("select * from search_contacts where con_id = ?");
  one.values = {contactId_};
  one.action = FoundAction::kMailing;
  one.mailingName = name;
  one.title = QStringLiteral("Mailing");
  Mailing::Run(one);
}

void Envelop::SendEmail() {
  QListWidgetItem* item = emails_->currentItem();
  if (!item) return;
  const QString address = item->text();
  const auto url = MailtoUrl(address);
  // A number of an address that gives no URL and a link that cannot be opened both end in this
  // same message.
  if (!url || !TryOpenDocument(url->toString(QUrl::FullyEncoded)))
    ShowMessage(kProblem, QStringLiteral("The link to [%f] cannot be opened."), address);
}

void Envelop::Dial() {
  QListWidgetItem* item = phones_->currentItem();
  if (!item) return;
  // A number that TelUrl rejects is never handed to the system.
  const auto url = TelUrl(item->text());
  if (!url) {
    DialFailed(QStringLiteral("The telephone number is not correct."));
    return;
  }
  // The trimmed number is shown in the message so the user can dial it by hand.
  if (!TryOpenDocument(url->toString(QUrl::FullyEncoded)))
    DialFailed(QStringLiteral("No telephone program on this computer takes the call.\r\nSet up a program for "
                              "telephone links (tel:), or dial %1 yourself.")
                   .arg(item->text().trimmed()));
}

}  // namespace vilmara
