// SPDX-License-Identifier: GPL-2.0-or-later
// The search box at the right end of the toolbar: it finds settings on every tab by label,
// variable or value as the user types, lists them best first, and opens the one chosen.
#pragma once

#include <QLineEdit>
#include <QPointer>

class CCfgwrightView;
class QCompleter;
class QStandardItemModel;

class CFindBox : public QLineEdit {
    Q_OBJECT

public:
    CFindBox(CCfgwrightView& view, QWidget* parent = nullptr);

    // Ctrl+F: the focus comes here, and goes back where it was when the search ends.
    void Activate();
    // The results as listed now, one line each.
    QStringList Results() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Search(const QString& text);
    void Open(const QModelIndex& index);
    void ReturnFocus();

    CCfgwrightView& m_view;
    QStandardItemModel* m_pResults = nullptr;
    QCompleter* m_pCompleter = nullptr;
    QPointer<QWidget> m_pPreviousFocus;
};
