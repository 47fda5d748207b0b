// SPDX-License-Identifier: GPL-2.0-or-later
// The Connect dialog keeps itself open, saying why, for an address or a password that can't
// reach the server.
#include "app/server/connect_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Calls accept() on dialogs that are never shown. A new QDialog's result() is already Rejected, so
// for a refused case the text in the "problem" label is what tells a reasoned refusal from an
// accept() that did nothing.
TEST(ConnectDialogTest, OkTakesOnlyAnAddressAndAPasswordTheServerCanRead) {
    const struct {
        QString address;
        QString password;
        const char* problem;  // a part of the reason shown; nothing when OK closes the dialog
    } cases[] = {
        {QStringLiteral("127.0.0.1"), QStringLiteral(u"p\u00e4ssw\u00f6rd"), nullptr},
        {QStringLiteral("[::1]:27911"), QString(), nullptr},
        {QStringLiteral("host:1:2"), QStringLiteral("pw"), "no server address"},
        {QStringLiteral("127.0.0.1"), QStringLiteral(u"pass\u20ac"), "\u20ac"},
        {QStringLiteral("127.0.0.1"), QStringLiteral(u"\u041f\u0430\u0440\u043e\u043b\u044c"),
         "Latin-1"},
        {QStringLiteral("127.0.0.1"), QStringLiteral("pw\nquit"), "line break"},
        {QStringLiteral("127.0.0.1"), QString(QChar(u'\0')) + "pw", "NUL"},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, or the result and the reason of the case before could pass
        // for this one's.
        CConnectDialog dialog({}, {}, nullptr);
        dialog.Address()->setEditText(c.address);
        dialog.Password()->setText(c.password);
        dialog.accept();
        const QString shown = dialog.findChild<QLabel*>(QStringLiteral("problem"))->text();
        if (c.problem == nullptr) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << shown.toStdString();
            continue;
        }
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.password.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.problem))) << shown.toStdString();
    }
    // The saved password comes in as Latin-1 bytes and must go out the same: byte E4 shows as
    // U+00E4 in the field, and Connection() gives back the single byte E4, where UTF-8 would give
    // the two bytes C3 A4.
    CConnectDialog dialog({}, "p\xe4ss", nullptr);
    EXPECT_EQ(dialog.Password()->text(), QStringLiteral(u"p\u00e4ss"));
    dialog.Address()->setEditText(QStringLiteral("127.0.0.1:27911"));
    EXPECT_EQ(dialog.Connection()->password, "p\xe4ss") << "the game's Latin-1";
}

}  // namespace
