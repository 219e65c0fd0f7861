#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace vilmara {

// What the user chose in the export and print dialog. The parts are fields, not a joined text,
// so a ";" in a file name is just a character of the name.
struct ExportChoice {
  enum class Kind {
    Back,      // the user went back: nothing is to happen
    Csv,       // a CSV file at `path`
    Workbook,  // a spreadsheet at `path`; an empty path only opens it to look at
    Print,     // the printer (or PDF file) chosen in the dialog
  };
  // Printing a mailing on sheets of labels: labels across and down a sheet, and the first
  // label to print on (1-based, counted across).
  struct Labels {
    int across = 0;
    int down = 0;
    int first = 1;
    bool operator==(const Labels&) const = default;
  };

  Kind kind = Kind::Back;
  QString path;
  std::optional<Labels> labels;

  bool Chosen() const { return kind != Kind::Back; }
  static ExportChoice Csv(const QString& path) { return {Kind::Csv, path, std::nullopt}; }
  static ExportChoice Workbook(const QString& path = QString()) { return {Kind::Workbook, path, std::nullopt}; }
  static ExportChoice Print(std::optional<Labels> labels = std::nullopt) { return {Kind::Print, QString(), labels}; }
  bool operator==(const ExportChoice&) const = default;
};

// Every modal interaction of the program goes through this one interface: message boxes,
// questions, file dialogs and input boxes. The window program installs the real dialogs;
// tests install a scripted stand-in that answers and records, so nothing ever blocks.
class Dialogs {
 public:
  enum class Icon { Information, Warning, Critical, Question };
  // YesNo has Yes as the button that Enter presses; YesNoDefaultNo has No, for questions whose
  // Yes destroys something (a delete, changes thrown away, a file overwritten).
  enum class Buttons { Ok, YesNo, YesNoDefaultNo };
  enum class Answer { Ok, Yes, No, Cancel };

  virtual ~Dialogs() = default;
  virtual Answer Box(Icon icon, const QString& title, const QString& text, Buttons buttons) = 0;
  // Empty text when the user gives up.
  virtual QString OpenFileName(const QString& title, const QString& folder, const QString& filter) = 0;
  virtual QString SaveFileName(const QString& title, const QString& folder, const QString& filter) = 0;
  // Returns false when the user cancels.
  virtual bool InputText(const QString& title, const QString& label, QString* value) = 0;
  // The same for a passphrase: what is typed is not shown. Returns false when the user cancels.
  virtual bool InputSecret(const QString& title, const QString& label, QString* value) = 0;
  // The enlarged notes editor; returns false when the user closes it without a text.
  virtual bool EditNotes(const QString& title, QString* text) = 0;

  // The value picker: values used before in a field. `chosen` receives the selected value.
  enum class PickAnswer { Add, Replace, Back };
  virtual PickAnswer PickValue(const QString& caption, const QString& label, const QStringList& values,
                               QString* chosen) = 0;

  // The export and print dialog, opened with "" (a list export), "prt" (printing) or
  // "prt_mail" (printing a mailing, which may go on labels). Answers Kind::Back when the user
  // went back.
  virtual ExportChoice ChooseExport(const QString& openingText) = 0;
};

// The installed dialogs; without any installed, every box answers as if OK/No was chosen and
// is written to standard error, so a tool without windows never blocks.
Dialogs& CurrentDialogs();
void SetDialogs(Dialogs* dialogs);

// Message kinds and their titles: 1 "Note", 2 "Problem", 9 "Confirm", any other "Message".
// kConfirmDestructive is a "Confirm" question whose default answer is No: Enter keeps.
enum MessageKind { kNote = 1, kProblem = 2, kConfirm = 9, kConfirmDestructive = 10, kMessage = 0 };
QString MessageTitle(int kind);

// Shows a message of the kind; answers true for OK and Yes, false for No.
// "%f" in the text is replaced by `value` when one is given.
bool ShowMessage(int kind, const QString& text, const QString& value = QString());

}  // namespace vilmara
