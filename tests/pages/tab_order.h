// The order in which the Tab key visits the controls of a page.
#pragma once

#include <QStringList>
#include <QWidget>

// The names of the controls of `page` that Tab reaches, from the first one on.
inline QStringList TabOrder(const QWidget& page) {
    QStringList order;
    for (const QWidget* widget = page.nextInFocusChain(); widget != &page;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && page.isAncestorOf(widget)) {
            order.push_back(widget->objectName());
        }
    }
    return order;
}
