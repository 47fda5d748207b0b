// SPDX-License-Identifier: GPL-2.0-or-later
// The page sheet: one tab per settings page, in the order the pages are added. The tab being
// left must validate first: a tab change is refused while the page's controls do not read
// (a value out of its limit, or no number), whether the change comes from a click on a tab,
// from the keyboard or from code. Ctrl+Tab and Ctrl+PgDown go to the next tab, Ctrl+Shift+Tab
// and Ctrl+PgUp to the one before, wherever the focus is in the sheet.
#pragma once

#include <QTabWidget>

class CPage;

class CPropertySheet : public QTabWidget {
    Q_OBJECT

public:
    explicit CPropertySheet(QWidget* parent = nullptr);

    // A tab for `page`, captioned with the page's caption; the sheet takes ownership.
    void AddPage(CPage* page);
    // A tab whose page is not part of the program yet: an empty widget that keeps its place.
    void AddPlaceholder(const QString& caption);

    // Change the tab only when the page being left validates. These hide QTabWidget's own.
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* widget);

private:
    friend class CSheetTabBar;

    // The nearest enabled tab `step` tabs away, going round when `wrap` says so; -1 for none.
    int NextEnabledTab(int step, bool wrap) const;
};
