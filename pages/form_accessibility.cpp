// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/form_accessibility.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>

#include <set>
#include <vector>

#include "pages/latin1.h"

namespace {

// The letter that Alt goes with in `text` ("&File": 'F'), upper case; none when it has none.
QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1].toUpper();
            }
            ++i;
        }
    }
    return {};
}

// Puts a mnemonic into `text` on a letter not in `used`: the first letter of a word when one
// is free, else any letter. Returns the letter, or none when every letter is taken.
QChar AddMnemonic(QString& text, const std::set<QChar>& used) {
    for (const bool wordStart : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text[i].toUpper();
            if (letter < u'A' || letter > u'Z' || used.contains(letter) ||
                (wordStart && i > 0 && text[i - 1].isLetterOrNumber())) {
                continue;
            }
            text.insert(i, u'&');
            return letter;
        }
    }
    return {};
}

}  // namespace

QString ShownText(std::string_view text) {
    return FromLatin1(text).replace(u'&', QStringLiteral("&&"));
}

QString WithoutColon(QString name) {
    while (name.endsWith(u':') || name.endsWith(u' ')) {
        name.chop(1);
    }
    return name;
}

void NameButton(QWidget* button, const QString& name) {
    if (button->accessibleName().isEmpty()) {
        button->setAccessibleName(name);
    }
}

void AssignMnemonics(QWidget* form, const QWidget* window) {
    // Alt with a letter of the menu bar opens its menu: those letters are left to it.
    std::set<QChar> used;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (const QAction* action : bar->actions()) {
            used.insert(MnemonicOf(action->text()));
        }
    }
    // The texts that can carry one, in tab order: the label of each control, and each button.
    std::vector<QWidget*> carriers;
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    for (QWidget* widget = form->nextInFocusChain(); widget != form;
         widget = widget->nextInFocusChain()) {
        if (!form->isAncestorOf(widget)) {
            continue;
        }
        if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
            carriers.push_back(widget);
        }
        for (QLabel* label : labels) {
            if (label->buddy() == widget) {
                carriers.push_back(label);
            }
        }
    }
    const auto textOf = [](QWidget* widget) {
        auto* label = qobject_cast<QLabel*>(widget);
        return label != nullptr ? label->text() : static_cast<QAbstractButton*>(widget)->text();
    };
    // A mnemonic that the form gives keeps its letter.
    for (QWidget* carrier : carriers) {
        used.insert(MnemonicOf(textOf(carrier)));
    }
    for (QWidget* carrier : carriers) {
        QString text = textOf(carrier);
        if (!MnemonicOf(text).isNull()) {
            continue;
        }
        used.insert(AddMnemonic(text, used));
        if (auto* label = qobject_cast<QLabel*>(carrier)) {
            label->setText(text);
        } else {
            static_cast<QAbstractButton*>(carrier)->setText(text);
        }
    }
}

void JoinTabOrder(QWidget* page, QWidget* form) {
    // The form's widgets joined the window's tab order at its end, behind whatever follows the
    // sheet. They go right after the last control that comes before the page, so that Tab
    // leads from the tab bar into the page and from the page on out of the sheet.
    QWidget* previous = page->previousInFocusChain();
    while (previous != page &&
           (previous->focusPolicy() == Qt::NoFocus || page->isAncestorOf(previous))) {
        previous = previous->previousInFocusChain();
    }
    if (previous == page) {
        return;  // nothing comes before the page: its form is in place
    }
    std::vector<QWidget*> controls;
    for (QWidget* widget = form->nextInFocusChain(); widget != form;
         widget = widget->nextInFocusChain()) {
        if (form->isAncestorOf(widget) && widget->focusPolicy() != Qt::NoFocus) {
            controls.push_back(widget);
        }
    }
    for (QWidget* control : controls) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}
