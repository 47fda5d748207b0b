// SPDX-License-Identifier: GPL-2.0-or-later
// The About box: the program's name, version, copyright and licence, and credits for the mod
// and the logger add-on, each beside a picture of its own.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CAboutDialog;
}

class CAboutDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 100;

    explicit CAboutDialog(QWidget* parent = nullptr);
    ~CAboutDialog() override;

private:
    std::unique_ptr<Ui::CAboutDialog> m_ui;
};
