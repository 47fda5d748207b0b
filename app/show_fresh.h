// SPDX-License-Identifier: GPL-2.0-or-later
// How a menu command shows one of the windows it owns: brought up to date first, then in front
// of the others and active.
#pragma once

#include <QWidget>

#include <functional>

inline void ShowFresh(QWidget* window, const std::function<void()>& refresh) {
    refresh();
    window->show();
    window->raise();
    window->activateWindow();
}
