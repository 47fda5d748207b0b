// SPDX-License-Identifier: GPL-2.0-or-later
// The toolkit's floor for start-up: a main window of Cfgwright's shape, with menus, a toolbar,
// a status bar and a sheet of fifteen empty tabs, at the size Cfgwright opens at the first start.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

inline void BuildMinimalWindow(QMainWindow& window) {
    window.setWindowTitle(QStringLiteral("Untitled - Minimal"));
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Toolbar"));
    for (const char* title : {"&File", "&Configuration", "&View", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 4; ++i) {
            toolbar->addAction(menu->addAction(QStringLiteral("Item")));
        }
    }
    window.statusBar()->addWidget(new QLabel(QStringLiteral("For Help, press F1")), 1);
    auto* tabs = new QTabWidget;
    for (int i = 0; i < 15; ++i) {
        tabs->addTab(new QWidget, QStringLiteral("Page %1").arg(i + 1));
    }
    window.setCentralWidget(tabs);
    window.resize(800, 480);
}
