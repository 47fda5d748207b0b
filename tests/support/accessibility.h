// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen reader and a keyboard user meet in a window: the names of its controls, as the
// desktop's accessibility interface hands them on, and the mnemonics of its texts.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <map>

// The controls under `root` that Tab reaches while they are shown (a widget that hands its
// focus on to another is not one).
inline QList<QWidget*> FocusableControls(const QWidget* root) {
    QList<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisible() &&
            widget->focusProxy() == nullptr) {
            controls.push_back(widget);
        }
    }
    return controls;
}

// The name that a screen reader speaks for `widget`. A list's own name on Linux is the item it
// shows; its label reaches the screen reader as the "labelled by" relation, and names it here.
inline QString SpokenName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible == nullptr) {
        return {};
    }
    if (qobject_cast<QComboBox*>(widget) != nullptr) {
        const auto labels = accessible->relations(QAccessible::Label);
        return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
    }
    return accessible->text(QAccessible::Name);
}

// "objectName: fault" for each focusable control under `root` that has no name, whose name
// shows a mnemonic's '&', or that shares its role and name with another control and so can't
// be found by them. Lists are found by their labels, which two sections of a page may share.
inline QStringList NamingFaults(const QWidget* root) {
    QStringList faults;
    std::map<std::pair<int, QString>, QString> named;
    for (QWidget* control : FocusableControls(root)) {
        const QString name = SpokenName(control);
        const QString who = control->objectName() + ": ";
        if (name.trimmed().isEmpty()) {
            faults.push_back(who + "no name");
            continue;
        }
        if (name.contains(u'&')) {
            faults.push_back(who + "'" + name + "' shows an '&'");
        }
        if (qobject_cast<QComboBox*>(control) != nullptr) {
            continue;
        }
        const int role = QAccessible::queryAccessibleInterface(control)->role();
        const auto [at, added] = named.emplace(std::pair{role, name}, control->objectName());
        if (!added) {
            faults.push_back(who + "'" + name + "' is also the name of " + at->second);
        }
    }
    return faults;
}

// The texts under `root` whose mnemonics reach a control: the labels of controls and the
// buttons.
inline QList<QPair<QWidget*, QString>> MnemonicTexts(const QWidget* root) {
    QList<QPair<QWidget*, QString>> texts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            texts.push_back({label, label->text()});
        }
    }
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        texts.push_back({button, button->text()});
    }
    return texts;
}

// "Alt+X: text / text" for each mnemonic that two texts under `root` share, or that one of them
// shares with `taken` (the menu bar's, say).
inline QStringList MnemonicClashes(const QWidget* root, const QList<QKeySequence>& taken = {}) {
    QStringList clashes;
    std::map<QKeySequence, QString> owners;
    for (const QKeySequence& key : taken) {
        owners[key] = QStringLiteral("(taken)");
    }
    for (const auto& [widget, text] : MnemonicTexts(root)) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) {
            continue;
        }
        const auto [at, added] = owners.emplace(key, text);
        if (!added) {
            clashes.push_back(key.toString() + ": " + at->second + " / " + text);
        }
    }
    return clashes;
}
