// SPDX-License-Identifier: GPL-2.0-or-later
// View > Changed Settings: every setting that differs from its default, with its tab, label,
// variable, default and current value, kept up to date while it is open. Double-click or
// Enter opens the setting.
#pragma once

#include <QWidget>

class CCfgwrightView;
class QTreeWidget;

class CChangedSettingsWindow : public QWidget {
    Q_OBJECT

public:
    CChangedSettingsWindow(CCfgwrightView& view, QWidget* parent);

    QTreeWidget* List() const { return m_pList; }
    void Refresh();

private:
    CCfgwrightView& m_view;
    QTreeWidget* m_pList = nullptr;
};
