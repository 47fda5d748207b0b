// SPDX-License-Identifier: GPL-2.0-or-later
// What makes a page's form usable from the keyboard and by screen readers: mnemonics that
// differ on the page and from the window's menu bar, the page's place in the window's tab
// order, and names for the controls whose label does not tell them.
#pragma once

#include <QString>

#include <string_view>

class QWidget;

// A description's text as a label or a button shows it: an '&' of its own is no mnemonic.
QString ShownText(std::string_view text);
// A control's name as it is spoken inside another text: without its colon and trailing blanks.
QString WithoutColon(QString name);
// Gives `button` the name `name` unless it has one: a button beside a control says what it does
// for that control ("Browse for MOTD File"), since "..." alone says nothing.
void NameButton(QWidget* button, const QString& name);
// Gives each label and button of `form` a mnemonic that is free on the form and in the menu
// bars of `window`.
void AssignMnemonics(QWidget* form, const QWidget* window);
// Moves the controls of `form`, which `page` holds, to the page's place in the window's tab
// order: right after the last control that comes before the page (the tab bar).
void JoinTabOrder(QWidget* page, QWidget* form);
