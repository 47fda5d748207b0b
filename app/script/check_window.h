// SPDX-License-Identifier: GPL-2.0-or-later
// View > Check Configuration: what the game or the pages would not take as meant in the
// script a save would write now, kept up to date while the window is open. Double-click or
// Enter opens the setting of a finding.
#pragma once

#include <QWidget>

#include <string_view>
#include <vector>

#include "settings/config_check.h"

class CCfgwrightDoc;
class CCfgwrightView;
class QLabel;
class QTreeWidget;

class CCheckWindow : public QWidget {
    Q_OBJECT

public:
    CCheckWindow(const CCfgwrightDoc& doc, CCfgwrightView& view, QWidget* parent);

    QTreeWidget* List() const { return m_pList; }
    QLabel* Summary() const { return m_pSummary; }
    // Checks `script`, the script a save would write now.
    void Refresh(std::string_view script);

private:
    const CCfgwrightDoc& m_doc;
    CCfgwrightView& m_view;
    QLabel* m_pSummary = nullptr;
    QTreeWidget* m_pList = nullptr;
    std::vector<ConfigFinding> m_findings;  // as the list shows them
};
