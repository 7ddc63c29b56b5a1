// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/network_section.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/form_password.h"
#include "net/peer_connection.h"
#include "net/peer_game.h"
#include "table/desktop.h"
#include "table/kuv_button.h"
#include "table/settings.h"

namespace zarnet {

namespace {

// Interface addresses take at most four boxes, so the external address and
// loopback always find one.
constexpr int kInterfaceBoxes = 4;

}  // namespace

// Keeps only IPv4 addresses that are not loopback, in the order Qt lists them across all
// interfaces. The result is empty when the machine has none.
std::vector<QString> InterfaceAddresses() {
  std::vector<QString> out;
  for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
    if (a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback()) continue;
    out.push_back(a.toString());
  }
  return out;
}

// Builds the role group, the address, port and games fields with their labels, the addresses
// button and six read-only address boxes that start hidden. It ends with the server role chosen,
// so the address field starts disabled and empty.
TNetworkSection::TNetworkSection(std::string& lastAddress, std::string& lastPort,
                                 const FormStyle& style, QWidget* parent)
    : QWidget(parent), lastAddress_(lastAddress), lastPort_(lastPort) {
  setObjectName("NetworkSection");
  const QFont font = style.Font(14);
  auto* roles = new QGroupBox(WordText(WordId::ServerClient), this);
  roles->setObjectName("RadioGroup1");
  roles->setFont(font);
  RadioServer = new QRadioButton(WordText(WordId::ServerCreateTheGame), roles);
  RadioClient = new QRadioButton(WordText(WordId::ClientEntersToGame), roles);
  RadioServer->setObjectName("RadioServer");
  RadioClient->setObjectName("RadioClient");
  auto* roleRow = new QVBoxLayout(roles);
  roleRow->addWidget(RadioServer);
  roleRow->addWidget(RadioClient);

  // Every line edit shares the form's font. The width goes through style.Len so that it scales
  // with the form style.
  auto edit = [&](const char* name, int maxLength, int width) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setFont(font);
    e->setMaxLength(maxLength);
    e->setFixedWidth(style.Len(width));
    return e;
  };
  EditAddress = edit("EditAddress", 20, 160);
  EditPort = edit("EditPort", 5, 70);
  // The port field starts from the remembered port. The address field is filled only by
  // ChooseRole, and only for the client role.
  EditPort->setText(QString::fromStdString(lastPort_));
  EditGames = edit("EditGames", 3, 40);
  // The games field shows a fixed 2 and cannot be edited.
  EditGames->setText("2");
  EditGames->setEnabled(false);
  LabelAddress = MakeLabel("LabelAddress", WordText(WordId::EnterIpOfServer), font, this);

  auto* grid = new QGridLayout;
  grid->addWidget(LabelAddress, 0, 0);
  grid->addWidget(EditAddress, 0, 1, Qt::AlignLeft);
  grid->addWidget(MakeLabel("LabelPort", WordText(WordId::EnterPortOfServer), font, this), 1, 0);
  grid->addWidget(EditPort, 1, 1, Qt::AlignLeft);
  grid->addWidget(MakeLabel("LabelGames", WordText(WordId::NumberGames), font, this), 2, 0);
  grid->addWidget(EditGames, 2, 1, Qt::AlignLeft);
  LabelFieldsOfGrid(grid);

  ButtonAddresses =
      MakeButton("ButtonAddresses", WordText(WordId::ToReceiveTheIpAddresses), 220, style, this);
  ButtonHelp = MakeButton("ButtonHelp", "?", 30, style, this);
  ButtonHelp->setEnabled(false);
  auto* boxes = new QGridLayout;
  for (int k = 1; k <= 6; ++k) {
    // The boxes fill three to a row, at row (k-1)/3 and column (k-1)%3; for example k=5 lands at
    // row 1, column 1. Slot 0 of AddressBox is never filled.
    AddressBox[k] = edit(qPrintable(QString("EditIP%1").arg(k)), 40, 120);
    AddressBox[k]->setReadOnly(true);
    AddressBox[k]->hide();
    boxes->addWidget(AddressBox[k], (k - 1) / 3, (k - 1) % 3);
  }
  auto* addressRow = new QHBoxLayout;
  addressRow->addWidget(ButtonAddresses);
  addressRow->addWidget(ButtonHelp);
  addressRow->addStretch();

  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(0, 0, 0, 0);
  all->addWidget(roles);
  all->addLayout(grid);
  all->addLayout(addressRow);
  all->addLayout(boxes);

  // Only the button that turns on calls ChooseRole. The other button's toggled(false) is ignored,
  // so each switch sets the role once.
  connect(RadioServer, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ChooseRole(1);
  });
  connect(RadioClient, &QRadioButton::toggled, this, [this](bool on) {
    if (on) ChooseRole(2);
  });
  connect(EditAddress, &QLineEdit::textEdited, this, &TNetworkSection::AddressEdited);
  connect(EditPort, &QLineEdit::textEdited, this, &TNetworkSection::PortEdited);
  connect(ButtonAddresses, &QAbstractButton::clicked, this, &TNetworkSection::ReceiveAddresses);
  connect(ButtonHelp, &QAbstractButton::clicked, this, [this] {
    if (!helpPage_.isEmpty()) TheDesktop().OpenLink(helpPage_);
  });
  // The direct call sets up the fields even if no toggled signal arrives. Running ChooseRole twice
  // only sets the same state again.
  RadioServer->setChecked(true);
  ChooseRole(1);
}

// Any value other than 2 means server. The radio buttons are set only when they disagree with the
// role: checking one fires toggled(true) and calls ChooseRole again, which then finds them in
// agreement and stops. Only the client role enables the address field and fills it with the
// remembered address; the server role clears it.
void TNetworkSection::ChooseRole(uint8_t role) {
  role_ = role == 2 ? 2 : 1;
  const bool guest = role_ == 2;
  if (RadioClient->isChecked() != guest) (guest ? RadioClient : RadioServer)->setChecked(true);
  LabelAddress->setEnabled(guest);
  EditAddress->setEnabled(guest);
  EditAddress->setText(guest ? QString::fromStdString(lastAddress_) : QString());
}

// textEdited fires only on the player's typing, not on setText, so writing the kept text back does
// not call this method again. The address is remembered only in the client role and only when it
// is non-empty, so clearing the field keeps the last address.
void TNetworkSection::AddressEdited(const QString& text) {
  const QString kept = FilterAddressEdit(text, QString::fromStdString(lastAddress_));
  if (kept != text) EditAddress->setText(kept);
  if (role_ == 2 && !kept.isEmpty()) lastAddress_ = kept.toStdString();
}

void TNetworkSection::PortEdited(const QString& text) {
  const QString kept = FilterPortEdit(text, QString::fromStdString(lastPort_));
  if (kept != text) EditPort->setText(kept);
  // Unlike the address, the port is remembered on every edit, even when the field is empty.
  lastPort_ = kept.toStdString();
}

QString TNetworkSection::Check(QWidget** focus) const {
  // The address is checked only for the client role; the server listens and needs no address.
  if (role_ == 2 && !ValidGuestAddress(EditAddress->text())) {
    if (focus) *focus = EditAddress;
    return WordText(WordId::IncorrectIpAddress);
  }
  // The field takes digits only; a number beyond the port range is no port either.
  bool ok = false;
  // Empty text fails to parse and leaves ok false. For example, "70000" parses but is above 65535,
  // and "0" is rejected too; both give the port message.
  const uint port = EditPort->text().toUInt(&ok);
  if (!ok || port == 0 || port > 65535) {
    if (focus) *focus = EditPort;
    return WordText(WordId::IncorrectPort);
  }
  return {};
}

QString TNetworkSection::Address() const {
  return EditAddress->text();
}

quint16 TNetworkSection::Port() const {
  // This is read after Check has passed, which keeps the text within 1..65535, so the cast keeps
  // the value.
  return static_cast<quint16>(EditPort->text().toUInt());
}

// Shows at most four interface addresses, then the external address if one is known, then
// loopback. That makes at most six entries, one per box. For example, two interfaces and a known
// external address fill boxes 1 to 4 and hide boxes 5 and 6.
void TNetworkSection::ReceiveAddresses() {
  std::vector<std::pair<QString, QString>> shown;  // text, hint
  const std::vector<QString> own = InterfaceAddresses();
  for (size_t i = 0; i < own.size() && i < 6 && static_cast<int>(shown.size()) < kInterfaceBoxes;
       ++i)
    if (!own[i].isEmpty()) shown.push_back({own[i], QString()});
  QString external;
  if (ExternalAddress) {
    // The external lookup runs on this thread, so the wait cursor shows while the window waits for
    // it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    external = ExternalAddress();
    QApplication::restoreOverrideCursor();
  }
  if (!external.isEmpty()) shown.push_back({external, ExternalHint});
  shown.push_back({"127.0.0.1", WordText(WordId::Loop)});
  // Boxes beyond the list are cleared and hidden, so a shorter list from a later press leaves no
  // old addresses behind.
  for (int k = 1; k <= 6; ++k) {
    const bool used = k <= static_cast<int>(shown.size());
    AddressBox[k]->setText(used ? shown[k - 1].first : QString());
    AddressBox[k]->setToolTip(used ? shown[k - 1].second : QString());
    AddressBox[k]->setVisible(used);
  }
}

void TNetworkSection::SetHelpPage(const QString& url) {
  helpPage_ = url;
  ButtonHelp->setEnabled(!url.isEmpty());
}

// The section is a child of the dialog's network box. It holds references to the settings' address
// and port strings, so typing updates the settings directly.
TNetworkSection* AttachNetworkSection(TFormPassword& dialog, TPeerGame& peer, Settings& settings,
                                      const FormStyle& style) {
  QGroupBox* box = dialog.NetworkBox();
  auto* section =
      new TNetworkSection(settings.LastServerAddress, settings.LastServerPort, style, box);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(section);
  box->show();
  // Names travel in nine characters at most in a net game.
  dialog.LimitNameLength(9, WordText(WordId::MrX));
  // Editing the address or port clears the message line, so an error from an earlier OK goes away.
  for (QLineEdit* e : {section->EditAddress, section->EditPort})
    QObject::connect(e, &QLineEdit::textEdited, &dialog, [&dialog] { dialog.ShowMessageLine({}); });
  // On a field problem this shows the message, focuses the faulty field and returns false.
  // Otherwise it returns StartLink's result, and it shows any error StartLink reports even when
  // the link started.
  dialog.AfterAdmission = [&dialog, section, &peer] {
    QWidget* focus = nullptr;
    const QString problem = section->Check(&focus);
    if (!problem.isEmpty()) {
      dialog.ShowMessageLine(problem);
      if (focus) focus->setFocus();
      return false;
    }
    // The typed address is remembered before linking, and only for the client role.
    if (section->NetRole() == 2) section->RememberAddress();
    QString error;
    const std::string name = dialog.Admitted().Name;
    const bool start =
        peer.StartLink(section->NetRole(), section->Address(), section->Port(), name, &error);
    if (!error.isEmpty()) dialog.ShowMessageLine(error);
    return start;
  };
  // The dialog is resized after the section is added so that it fits the new fields.
  dialog.adjustSize();
  return section;
}

}  // namespace zarnet
