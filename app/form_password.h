// SPDX-License-Identifier: GPL-3.0-or-later
// The welcome dialog: admits a listed player by his password or takes a new
// player's name and password; the same name box renames a player. A refusal is told in the dialog's
// message line, which the next edit hides.
#pragma once

#include <functional>
#include <string>

#include "records/player_list.h"
#include "table/form_common.h"

class QGroupBox;
class QLabel;
class QLineEdit;

namespace zarnet {

class TKuvCardsButton;

class TFormPassword : public TRecordDialog {
  Q_OBJECT

 public:
  // `slot` 1..5 is line `slot` of the list at `listPath`, whose name is shown
  // and whose password must be typed; 6 is a new player, whose name box
  // starts with `lastName` (cp1251).
  TFormPassword(const std::string& listPath, int slot, const std::string& lastName,
                const FormStyle& style, QWidget* parent = nullptr);
  // Renaming the series' player: the name box alone, starting with
  // `currentName` (cp1251), under the same rules as a new player's name.
  // After Accepted, Admitted().Name is the new name (20 characters).
  struct Rename {};
  TFormPassword(Rename, const std::string& currentName, const FormStyle& style,
                QWidget* parent = nullptr);

  // After exec() gave Accepted: the name (20 characters), the password
  // field and, for a new player, the deal and score texts to start from.
  const AdmittedPlayer& Admitted() const { return admitted_; }
  int Slot() const { return slot_; }

  // The place below the player's boxes for the net game's fields; hidden
  // until something is put into it.
  QGroupBox* NetworkBox() const { return networkBox_; }
  // A net game's names travel in `characters` at most: a longer new name
  // gives way to `standIn`, and the name box takes no more.
  void LimitNameLength(int characters, const QString& standIn);
  // Runs once the player is admitted; the dialog closes only when it gives
  // true (a net game connects here). Unset, the dialog closes at once.
  std::function<bool()> AfterAdmission;

  // "Ok": the checks, their messages, and the close.
  void Button1Click();
  // The message line: what is shown there, empty when it is hidden.
  QString MessageLine() const;
  void ShowMessageLine(const QString& text);

 private:
  TFormPassword(bool renaming, const std::string& listPath, int slot, const std::string& name,
                const FormStyle& style, QWidget* parent);
  bool renaming_;
  int slot_;
  std::string storedField_;
  QString listError_;  // the listed player's line could not be read
  QString refused_;    // letters typed that the list cannot hold
  bool passwordRefused_ = false;
  AdmittedPlayer admitted_;
  QLineEdit* Edit1 = nullptr;  // name
  QLineEdit* Edit2 = nullptr;  // password, not when renaming
  QLineEdit* Edit3 = nullptr;  // the password again, new players only
  QGroupBox* networkBox_ = nullptr;
  QLabel* LabelMessage = nullptr;
};

// The renaming dialog over `parent`: the new name (cp1251, trailing blanks
// removed), or empty when the player cancels.
std::string AskNewName(QWidget* parent, const std::string& currentName, const FormStyle& style);

}  // namespace zarnet
