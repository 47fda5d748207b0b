// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/server/connect_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Collects a server address and a console password and turns them into one connection. The dialog
// stores no parsed copy: Connection() parses the address and converts the password to Latin-1 from
// what the fields hold when it is called. OK leads to accept(), which closes the dialog only when
// the address parses and the password survives that conversion. The row of listed servers is
// optional and fills the same two fields, so what it picks passes through the same checks.
CConnectDialog::CConnectDialog(const std::vector<std::string>& recentAddresses,
                               const std::string& password, QWidget* parent)
    : QDialog(parent),
      m_pAddress(new QComboBox(this)),
      m_pPassword(new QLineEdit(this)),
      m_pProblem(new QLabel(this)) {
    setObjectName(QStringLiteral("CConnectDialog"));
    setWindowTitle(tr("Connect to Server"));
    m_pAddress->setObjectName(QStringLiteral("address"));
    m_pAddress->setEditable(true);
    m_pAddress->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& address : recentAddresses) {
        m_pAddress->addItem(QString::fromStdString(address));
    }
    m_pPassword->setObjectName(QStringLiteral("password"));
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pPassword->setText(QString::fromLatin1(password.c_str()));
    m_pProblem->setObjectName(QStringLiteral("problem"));
    m_pProblem->setWordWrap(true);
    auto* addressLabel = new QLabel(tr("&Address (host:port):"), this);
    addressLabel->setBuddy(m_pAddress);
    auto* passwordLabel = new QLabel(tr("Remote console &password:"), this);
    passwordLabel->setBuddy(m_pPassword);
    auto* help = new QLabel(
        tr("The status needs no password. The remote console sends its password to the server "
           "in clear text: use it on networks you trust. Cfgwright keeps the password in "
           "memory only."),
        this);
    help->setWordWrap(true);
    m_pForm = new QFormLayout;
    m_pForm->addRow(addressLabel, m_pAddress);
    m_pForm->addRow(passwordLabel, m_pPassword);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CConnectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CConnectDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_pForm);
    layout->addWidget(help);
    layout->addWidget(m_pProblem);
    layout->addWidget(buttons);
}

// Adds the row above the address at most once: an empty list or a second call changes nothing, so
// the servers and `passwordOf` of the first successful call stay in force.
void CConnectDialog::SetListedServers(const std::vector<ListedServer>& servers,
                                      PasswordOf passwordOf) {
    if (servers.empty() || m_pListed != nullptr) {
        return;
    }
    m_pListed = new QComboBox(this);
    m_pListed->setObjectName(QStringLiteral("listed"));
    m_pListed->addItem(tr("(none: the address below)"));
    for (const ListedServer& server : servers) {
        // The text shown is for people. The bare address goes along as item data, so the handler
        // needn't take it out of "name (address)" again.
        m_pListed->addItem(QStringLiteral("%1 (%2)").arg(QString::fromStdString(server.name),
                                                         QString::fromStdString(server.address)),
                           QString::fromStdString(server.address));
    }
    auto* label = new QLabel(tr("&Listed server:"), this);
    label->setBuddy(m_pListed);
    m_pForm->insertRow(0, label, m_pListed);
    // The signal comes from a user's choice, not from code that sets the index. `passwordOf` is
    // captured by copy because the handler outlives this call.
    connect(m_pListed, &QComboBox::activated, this, [this, passwordOf](int index) {
        // Row 0 is the "(none...)" entry, which leaves both fields as they are.
        if (index <= 0) {
            return;
        }
        const QString address = m_pListed->itemData(index).toString();
        m_pAddress->setEditText(address);
        const std::optional<ServerAddress> parsed = ParseServerAddress(address.toStdString());
        if (parsed && passwordOf) {
            // Without a known password the field keeps its text.
            if (const std::optional<std::string> password = passwordOf(*parsed)) {
                m_pPassword->setText(QString::fromLatin1(password->c_str()));
            }
        }
    });
}

std::optional<CServerConnection> CConnectDialog::Connection() const {
    const std::optional<ServerAddress> address =
        ParseServerAddress(m_pAddress->currentText().trimmed().toStdString());
    if (!address) {
        return std::nullopt;
    }
    // Characters outside Latin-1 are lost here without notice, so the password is faithful only
    // once PasswordProblem() has come back empty; this method doesn't check that itself.
    return CServerConnection{*address, m_pPassword->text().toLatin1().toStdString()};
}

// Stops at the first character that can't be sent, so the message tells of one problem at a time.
// As a free function it has no tr() and names the dialog's translation context itself.
QString RconPasswordProblem(const QString& password) {
    for (const QChar c : password) {
        if (c == QChar(u'\0') || c == QChar(u'\r') || c == QChar(u'\n')) {
            return QCoreApplication::translate(
                "CConnectDialog",
                "The password holds a NUL character or a line break, at which the server "
                "would cut it.");
        }
        // One byte per character is the limit: U+00E9 (233) passes, U+20AC (8364) is refused. A
        // character beyond U+FFFF is refused too, as both halves of its surrogate pair are above
        // 0xff.
        if (c.unicode() > 0xff) {
            return QCoreApplication::translate(
                       "CConnectDialog",
                       "The password holds \"%1\", which the game can't read: the server takes "
                       "the characters of Latin-1 (Western European) only.")
                .arg(c);
        }
    }
    return {};
}

QString CConnectDialog::PasswordProblem() const {
    return RconPasswordProblem(m_pPassword->text());
}

// Checks the address before the password and shows the first problem only. Returning without
// QDialog::accept() is what keeps the dialog open, with the focus in the field to correct.
void CConnectDialog::accept() {
    if (!Connection()) {
        m_pProblem->setText(tr("\"%1\" is no server address: give a host name or address, and "
                               "a port after a colon when it is not 27910; an IPv6 address goes "
                               "in brackets, as [::1]:27910.")
                                .arg(m_pAddress->currentText()));
        m_pAddress->setFocus();
        return;
    }
    if (const QString problem = PasswordProblem(); !problem.isEmpty()) {
        m_pProblem->setText(problem);
        m_pPassword->setFocus();
        return;
    }
    QDialog::accept();
}
