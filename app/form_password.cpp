// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form_password.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>

#include "base/codec.h"
#include "base/text_fields.h"
#include "table/kuv_button.h"

namespace zarnet {

namespace {

// Names and passwords are stored as cp1251 bytes: a character that code page
// lacks, or a control character, would come back as something else. A name's
// accented letter becomes its base letter where the code page has that, in
// the box; a letter that does not fold stays in sight, named, and the name
// is not acceptable until it goes. A password's such letter is refused.
class Cp1251Validator : public QValidator {
 public:
  Cp1251Validator(bool folds, QObject* parent) : QValidator(parent), folds_(folds) {}
  // With the letters the text cannot hold; empty once it can.
  std::function<void(const QString& letters)> Checked;
  State validate(QString& input, int&) const override {
    if (folds_) input = FoldToCp1251(input);  // one letter for one: the cursor stays
    const QString outside = LettersOutsideCp1251(input);
    if (Checked) Checked(outside);
    if (!outside.isEmpty()) return folds_ ? Intermediate : Invalid;
    for (const char32_t c : input.toUcs4()) {
      const int b = UnicodeToCp1251(c);
      if (b < 0x20 || b == 0x7f || b == 0x98) return Invalid;
    }
    return Acceptable;
  }

 private:
  bool folds_;
};

std::string ToFile(const QString& text) {
  return Utf8ToCp1251(text.toStdString());
}

}  // namespace

TFormPassword::TFormPassword(const std::string& listPath, int slot, const std::string& lastName,
                             const FormStyle& style, QWidget* parent)
    : TFormPassword(false, listPath, slot, lastName, style, parent) {}

TFormPassword::TFormPassword(Rename, const std::string& currentName, const FormStyle& style,
                             QWidget* parent)
    : TFormPassword(true, std::string(), 0, currentName, style, parent) {}

TFormPassword::TFormPassword(bool renaming, const std::string& listPath, int slot,
                             const std::string& lastName, const FormStyle& style, QWidget* parent)
    : TRecordDialog(parent), renaming_(renaming), slot_(slot) {
  setObjectName("FormPassword");
  const QString title = WordText(renaming_ ? WordId::MenuChangeName : WordId::Welcome);
  setWindowTitle(title);
  const bool newPlayer = !renaming_ && (slot_ < 1 || slot_ > 5);
  if (newPlayer) slot_ = kSlotNewPlayer;
  std::string name = lastName;
  if (!newPlayer && !renaming_) {
    // A list that cannot be read leaves no password to match: the player is
    // refused rather than let in unchecked, and told why.
    if (std::optional<ListPlayer> p = LoadPlayer(listPath, slot_); p && !p->Free) {
      name = p->Name;
      storedField_ = p->PasswordField;
    } else {
      name.clear();
      listError_ =
          QString::fromStdString(FileMessage(WordUtf8(WordId::TheIncorrectFile), listPath));
    }
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();

  const QFont font = style.Font(15);
  auto* validator = new Cp1251Validator(true, this);
  // The password's refusal names no letters: the box hides what is typed.
  auto* passwordValidator = new Cp1251Validator(false, this);
  auto edit = [&](const char* objectName, int maxLength, bool password) {
    auto* e = new QLineEdit(this);
    e->setObjectName(objectName);
    e->setFont(font);
    e->setMaxLength(maxLength);
    e->setValidator(password ? passwordValidator : validator);
    if (password) e->setEchoMode(QLineEdit::Password);
    e->setFixedWidth(style.Len(password ? 110 : 230));
    return e;
  };
  Edit1 = edit("Edit1", 20, false);
  Edit1->setText(FromFile(name));
  // A listed player's name is the list's; only a new player chooses one,
  // or the player renames himself.
  Edit1->setReadOnly(!newPlayer && !renaming_);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(style.Len(10));
  grid->addWidget(MakeLabel("Label2", WordText(WordId::EnterYourName), font, this), 0, 0);
  grid->addWidget(Edit1, 0, 1, Qt::AlignLeft);
  if (!renaming_) {
    Edit2 = edit("Edit2", 5, true);
    grid->addWidget(MakeLabel("Label3", WordText(WordId::EnterYourPassword), font, this), 1, 0);
    grid->addWidget(Edit2, 1, 1, Qt::AlignLeft);
  }
  if (newPlayer) {
    Edit3 = edit("Edit3", 5, true);
    grid->addWidget(MakeLabel("Label4", WordText(WordId::AndOnceAgainForCheck), font, this), 2, 0);
    grid->addWidget(Edit3, 2, 1, Qt::AlignLeft);
  }
  LabelFieldsOfGrid(grid);

  LabelMessage = MakeLabel("LabelMessage", QString(), style.Font(15, true), this);
  LabelMessage->setAlignment(Qt::AlignCenter);
  LabelMessage->setWordWrap(true);
  QPalette warn = LabelMessage->palette();
  warn.setColor(QPalette::WindowText, QColor(0xc0, 0x00, 0x00));
  LabelMessage->setPalette(warn);
  // The line keeps its room, so the dialog does not jump when it shows.
  LabelMessage->setMinimumHeight(QFontMetrics(LabelMessage->font()).height());
  // An edit hides a refusal of "Ok"; letters the name cannot hold stay named
  // while they are in the box.
  auto lettersLine = [this] {
    if (!refused_.isEmpty()) return RefusedLettersMessage(refused_);
    return passwordRefused_ ? WordText(WordId::PasswordLettersNotAllowed) : QString();
  };
  for (QLineEdit* e : {Edit1, Edit2, Edit3})
    if (e)
      connect(e, &QLineEdit::textEdited, this,
              [this, lettersLine] { ShowMessageLine(lettersLine()); });
  validator->Checked = [this, lettersLine](const QString& letters) {
    if (letters == refused_) return;
    refused_ = letters;
    ShowMessageLine(lettersLine());
  };
  passwordValidator->Checked = [this, lettersLine](const QString& letters) {
    if (letters.isEmpty()) return;
    passwordRefused_ = true;
    ShowMessageLine(lettersLine());
  };

  networkBox_ = new QGroupBox(this);
  networkBox_->setObjectName("NetworkBox");
  networkBox_->hide();

  auto* ok = MakeButton("Button1", WordText(WordId::Ok), 100, style, this);
  auto* cancel = MakeButton("Button2", WordText(WordId::Cancel), 100, style, this);
  cancel->SetColorSB(TColorSB::DNavy);
  connect(ok, &QAbstractButton::clicked, this, &TFormPassword::Button1Click);
  connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
  SetDefaultButton(ok);
  // Not while the name holds a letter the list cannot store.
  connect(Edit1, &QLineEdit::textChanged, ok,
          [this, ok] { ok->setEnabled(Edit1->hasAcceptableInput()); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addSpacing(style.Len(20));
  buttons->addWidget(cancel);
  buttons->addStretch();

  QVBoxLayout* all = MakeFrame(style);
  auto* heading = MakeLabel("Label1", title, style.Font(22, true), this);
  heading->setAlignment(Qt::AlignCenter);
  all->addWidget(heading);
  all->addLayout(grid);
  all->addWidget(LabelMessage);
  all->addWidget(networkBox_);
  all->addLayout(buttons);

  // Typing starts where it is needed: the name for a new player, the
  // password for a listed one.
  QWidget* order[] = {Edit1, Edit2, Edit3, networkBox_, ok, cancel};
  QWidget* previous = nullptr;
  for (QWidget* w : order) {
    if (!w) continue;
    if (previous) setTabOrder(previous, w);
    previous = w;
  }
  if (renaming_) Edit1->selectAll();
  (newPlayer || renaming_ ? Edit1 : Edit2)->setFocus();
  ShowMessageLine(listError_);
}

QString TFormPassword::MessageLine() const {
  return LabelMessage->text();
}

void TFormPassword::ShowMessageLine(const QString& text) {
  LabelMessage->setText(text);
}

void TFormPassword::LimitNameLength(int characters, const QString& standIn) {
  if (slot_ == kSlotNewPlayer && Edit1->text().size() > characters) Edit1->setText(standIn);
  Edit1->setMaxLength(characters);
}

void TFormPassword::Button1Click() {
  if (!listError_.isEmpty()) {
    ShowMessageLine(listError_);
    return;
  }
  if (!Edit1->hasAcceptableInput()) {
    ShowMessageLine(RefusedLettersMessage(refused_));
    Edit1->setFocus();
    return;
  }
  if (renaming_) {
    admitted_ = AdmittedPlayer{};
    const std::string name = ToFile(Edit1->text().trimmed());
    if (name.empty())
      admitted_.result = Admission::IncorrectName;
    else
      admitted_.Name = FieldText(name, 20);
  } else {
    admitted_ = AdmitPlayer(slot_, ToFile(Edit1->text()), ToFile(Edit2->text()),
                            Edit3 ? ToFile(Edit3->text()) : std::string(), storedField_);
  }
  switch (admitted_.result) {
    case Admission::IncorrectName:
      ShowMessageLine(WordText(WordId::IncorrectName));
      Edit1->setFocus();
      return;
    case Admission::PasswordsDiffer:
      ShowMessageLine(WordText(WordId::ThePasswordsDoNotCoincide));
      Edit3->clear();
      Edit3->setFocus();
      return;
    case Admission::IncorrectPassword:
      ShowMessageLine(WordText(WordId::TheIncorrectPassword));
      Edit2->selectAll();
      Edit2->setFocus();
      return;
    case Admission::Ok:
      break;
  }
  ShowMessageLine({});
  if (AfterAdmission && !AfterAdmission()) return;
  accept();
}

std::string AskNewName(QWidget* parent, const std::string& currentName, const FormStyle& style) {
  TFormPassword dialog(TFormPassword::Rename{}, currentName, style, parent);
  if (dialog.exec() != QDialog::Accepted) return {};
  std::string name = dialog.Admitted().Name;
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

}  // namespace zarnet
