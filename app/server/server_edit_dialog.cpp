// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/server_edit_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

#include "app/server/connect_dialog.h"

namespace {

// Two dialogs that take a server's details from the user: one edits a whole list entry, the other
// asks for a password alone. Both build their form with the helpers here, and both override
// accept, so that OK first runs the checks and shows the first problem in a label instead of
// closing. The edit dialog's checks read the fields through Server, the same method that gives
// callers the result, so what was checked is what they get. Neither dialog stores anything:
// callers read the fields after the dialog is accepted.
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// QDialog::accept is virtual, so connecting to it still runs the dialog's own override with its
// checks; Cancel goes straight to reject.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

CServerEditDialog::CServerEditDialog(std::vector<ListedServer> others, const ListedServer& server,
                                     const std::string& password, bool remember, QWidget* parent)
    : QDialog(parent),
      m_others(std::move(others)),
      m_pName(new QLineEdit(QString::fromStdString(server.name), this)),
      m_pAddress(new QLineEdit(QString::fromStdString(server.address), this)),
      m_pGroups(new QLineEdit(QString::fromStdString(FormatGroups(server.groups)), this)),
      m_pPassword(new QLineEdit(QString::fromLatin1(password.c_str()), this)),
      m_pRemember(new QCheckBox(tr("R&emember password"), this)),
      m_pProblem(new QLabel(this)) {
    setObjectName(QStringLiteral("CServerEditDialog"));
    // The title depends on the entry handed in: one without a name counts as a new server.
    setWindowTitle(server.name.empty() ? tr("Add Server") : tr("Edit Server"));
    m_pName->setObjectName(QStringLiteral("name"));
    // A name handed in that is longer than this is cut to the limit here, before the user sees it.
    m_pName->setMaxLength(static_cast<int>(kLongestServerName));
    m_pAddress->setObjectName(QStringLiteral("address"));
    m_pGroups->setObjectName(QStringLiteral("groups"));
    m_pPassword->setObjectName(QStringLiteral("password"));
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pRemember->setObjectName(QStringLiteral("remember"));
    m_pRemember->setChecked(remember);
    m_pProblem->setObjectName(QStringLiteral("problem"));
    m_pProblem->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(BuddyLabel(tr("&Name:"), m_pName, this), m_pName);
    form->addRow(BuddyLabel(tr("&Address (host:port):"), m_pAddress, this), m_pAddress);
    form->addRow(BuddyLabel(tr("&Groups:"), m_pGroups, this), m_pGroups);
    form->addRow(BuddyLabel(tr("Remote console &password:"), m_pPassword, this), m_pPassword);
    form->addRow(QString(), m_pRemember);
    auto* help = new QLabel(
        tr("Groups are words separated by blanks, such as \"ctf eu\". A remembered password is "
           "kept in the desktop's secret store, never in Cfgwright's files; any other stays in "
           "memory until Cfgwright closes."),
        this);
    help->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(help);
    layout->addWidget(m_pProblem);
    layout->addWidget(OkCancel(this));
}

// The address loses blanks at its ends, the name is taken exactly as typed, and the groups are
// parsed from the one line that FormatGroups filled.
ListedServer CServerEditDialog::Server() const {
    return {m_pName->text().toStdString(), m_pAddress->text().trimmed().toStdString(),
            ParseGroups(m_pGroups->text().toStdString())};
}

// The reverse of the constructor, which reads the bytes as Latin-1: a byte such as 0xE9 becomes
// one character there and the same byte again here. UTF-8 would make two bytes of it.
std::string CServerEditDialog::PasswordBytes() const {
    return m_pPassword->text().toLatin1().toStdString();
}

// The tests run from the entry itself to the password and stop at the first that fails, so the
// user sees one problem at a time.
QString CServerEditDialog::EntryProblem() const {
    const ListedServer server = Server();
    if (const std::string problem = ListedServerProblem(server); !problem.empty()) {
        return QString::fromStdString(problem);
    }
    // m_others leaves out the server being edited, so an entry that keeps its own name is no
    // clash.
    if (FindServer(m_others, server.name) != nullptr) {
        return tr("Another server of the list is named \"%1\": give this one a name of its own.")
            .arg(m_pName->text());
    }
    // An empty password is refused here only when it is to be remembered; otherwise it goes on to
    // the password check below.
    if (m_pRemember->isChecked() && m_pPassword->text().isEmpty()) {
        return tr("Give the password to remember, or clear Remember password.");
    }
    return RconPasswordProblem(m_pPassword->text());
}

// Returning without calling the base class keeps the dialog open with the entry intact.
void CServerEditDialog::accept() {
    if (const QString problem = EntryProblem(); !problem.isEmpty()) {
        m_pProblem->setText(problem);
        return;
    }
    QDialog::accept();
}

CPasswordDialog::CPasswordDialog(const ListedServer& server, QWidget* parent)
    : QDialog(parent),
      m_pPassword(new QLineEdit(this)),
      m_pRemember(new QCheckBox(tr("R&emember password"), this)),
      m_pProblem(new QLabel(this)) {
    setObjectName(QStringLiteral("CPasswordDialog"));
    setWindowTitle(tr("Remote Console Password"));
    m_pPassword->setObjectName(QStringLiteral("password"));
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pRemember->setObjectName(QStringLiteral("remember"));
    m_pProblem->setObjectName(QStringLiteral("problem"));
    m_pProblem->setWordWrap(true);
    auto* form = new QFormLayout;
    // Both values go into one arg call, which replaces the two places in a single pass. With
    // chained calls a server named "%2" would have its name replaced by the address.
    form->addRow(BuddyLabel(tr("Remote console &password of %1 (%2):")
                                .arg(QString::fromStdString(server.name),
                                     QString::fromStdString(server.address)),
                            m_pPassword, this),
                 m_pPassword);
    form->addRow(QString(), m_pRemember);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pProblem);
    layout->addWidget(OkCancel(this));
}

// The same password check as in the edit dialog; this one has no test of its own for an empty
// field with Remember password set.
void CPasswordDialog::accept() {
    if (const QString problem = RconPasswordProblem(m_pPassword->text()); !problem.isEmpty()) {
        m_pProblem->setText(problem);
        return;
    }
    QDialog::accept();
}
