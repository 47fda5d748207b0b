// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/property_sheet.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

#include "pages/page.h"

// The sheet's tab bar: every tab change it would make goes through the sheet's validated
// setCurrentIndex.
class CSheetTabBar : public QTabBar {
public:
    explicit CSheetTabBar(CPropertySheet& sheet) : QTabBar(&sheet), m_sheet(sheet) {
        // The buttons that scroll the tabs take no focus: the arrow keys go through the tabs,
        // and Tab leads from the tab bar straight into the page.
        for (QToolButton* button : findChildren<QToolButton*>()) {
            button->setFocusPolicy(Qt::NoFocus);
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const int index = tabAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index >= 0 && index != currentIndex() &&
            isTabEnabled(index)) {
            event->accept();
            m_sheet.setCurrentIndex(index);
            return;
        }
        QTabBar::mousePressEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
            QTabBar::keyPressEvent(event);
            return;
        }
        const bool back = event->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left);
        const int index = m_sheet.NextEnabledTab(back ? -1 : 1, false);
        if (index >= 0) {
            m_sheet.setCurrentIndex(index);
        }
        event->accept();
    }

    // The wheel never changes tabs.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    CPropertySheet& m_sheet;
};

CPropertySheet::CPropertySheet(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new CSheetTabBar(*this));
    // Shortcuts, not key presses: the control with the focus would take some of these keys for
    // itself (Ctrl+PgDown changes a list's choice, Ctrl+Tab starts a list's search).
    const struct {
        QKeyCombination key;
        int step;
    } moves[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& move : moves) {
        auto* shortcut = new QShortcut(QKeySequence(move.key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = move.step] {
            const int index = NextEnabledTab(step, true);
            if (index >= 0) {
                setCurrentIndex(index);
            }
        });
    }
}

void CPropertySheet::AddPage(CPage* page) {
    addTab(page, page->Caption());
}

void CPropertySheet::AddPlaceholder(const QString& caption) {
    addTab(new QWidget, caption);
}

void CPropertySheet::setCurrentIndex(int index) {
    if (index == currentIndex() || index < 0 || index >= count()) {
        return;
    }
    // Leaving a page runs its data exchange; a page that does not validate keeps its tab.
    if (auto* page = qobject_cast<CPage*>(currentWidget());
        page != nullptr && !page->UpdateData(true)) {
        return;
    }
    QTabWidget::setCurrentIndex(index);
}

void CPropertySheet::setCurrentWidget(QWidget* widget) {
    setCurrentIndex(indexOf(widget));
}

int CPropertySheet::NextEnabledTab(int step, bool wrap) const {
    const int tabs = count();
    int index = currentIndex();
    for (int pass = 1; pass < tabs; ++pass) {
        index += step;
        if (index < 0 || index >= tabs) {
            if (!wrap) {
                return -1;
            }
            index = (index + tabs) % tabs;
        }
        if (isTabEnabled(index)) {
            return index;
        }
    }
    return -1;
}
