// SPDX-License-Identifier: GPL-2.0-or-later
// The Servers window's Add... and Edit...: a listed server's name, address and groups, its remote
// console password and whether the desktop's secret store remembers it. Names are unique in the
// list; what makes an entry no server is shown in the dialog, which stays open.
// CPasswordDialog asks for the password of a listed server that has none yet.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "net/server_list.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class CServerEditDialog : public QDialog {
    Q_OBJECT

public:
    // `others`: the list's other servers, whose names this one may not take.
    CServerEditDialog(std::vector<ListedServer> others, const ListedServer& server,
                      const std::string& password, bool remember, QWidget* parent);

    QLineEdit* Name() const { return m_pName; }
    QLineEdit* Address() const { return m_pAddress; }
    QLineEdit* Groups() const { return m_pGroups; }
    QLineEdit* Password() const { return m_pPassword; }
    QCheckBox* Remember() const { return m_pRemember; }
    QLabel* Problem() const { return m_pProblem; }

    // The server as entered.
    ListedServer Server() const;
    // The password's bytes, as the game reads them (Latin-1).
    std::string PasswordBytes() const;
    // Why OK can't take the entry; empty when it can.
    QString EntryProblem() const;

    void accept() override;

private:
    std::vector<ListedServer> m_others;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pAddress = nullptr;
    QLineEdit* m_pGroups = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QCheckBox* m_pRemember = nullptr;
    QLabel* m_pProblem = nullptr;
};

class CPasswordDialog : public QDialog {
    Q_OBJECT

public:
    CPasswordDialog(const ListedServer& server, QWidget* parent);

    QLineEdit* Password() const { return m_pPassword; }
    QCheckBox* Remember() const { return m_pRemember; }

    void accept() override;

private:
    QLineEdit* m_pPassword = nullptr;
    QCheckBox* m_pRemember = nullptr;
    QLabel* m_pProblem = nullptr;
};
