// SPDX-License-Identifier: GPL-2.0-or-later
// The Runes page: which runes are enabled, the strength of each rune, how many runes are in
// play and per player, whether players flash while a rune works, and the runes' model. Its
// edits reach the table with the document's commit only.
#pragma once

#include "pages/page.h"

class QAbstractButton;

class CPage14 : public CPage {
    Q_OBJECT

public:
    explicit CPage14(Platform& platform, const CDirectories& directories,
                     QWidget* parent = nullptr);

protected:
    void SetupForm(QWidget* form) override;
    void OnLoaded() override;
    void OnBitsChanged(const SettingDescription& setting) override;

private:
    // A click on "No Runes" disables every rune, those without a box too; the box stays
    // checked, so it can't be cleared by a click of its own.
    void OnNoRunes();
    // "No Runes" is checked exactly when no rune is enabled.
    void ShowNoRunes();

    QAbstractButton* m_pNoRunes = nullptr;
};
