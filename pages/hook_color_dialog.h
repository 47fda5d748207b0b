// SPDX-License-Identifier: GPL-2.0-or-later
// The Hook Color dialog: the user picks one of the sixteen named grappling-hook colours, and
// the caller takes its value string. It is not told the current colour: it opens with none
// chosen.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

class QButtonGroup;

namespace Ui {
class CHookColorDialog;
}

class CHookColorDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 142;

    explicit CHookColorDialog(QWidget* parent = nullptr);
    ~CHookColorDialog() override;

    // Id::Ok after OK, with m_nColor read from the radio buttons; Id::Cancel otherwise.
    int DoModal();
    // The value string of m_nColor ("0xd0f1d3f3"), or "" when no colour was chosen.
    std::string GetColorValue() const;

    // OK: m_nColor takes the checked radio button, and the dialog closes.
    void accept() override;

    // Index into HookColors(), or -1 for none.
    int m_nColor = -1;

private:
    std::unique_ptr<Ui::CHookColorDialog> m_ui;
    // One exclusive group over both group boxes; a button's id is its colour's index.
    QButtonGroup* m_colors = nullptr;
};
