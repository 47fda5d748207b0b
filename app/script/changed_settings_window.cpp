// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/script/changed_settings_window.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/cfgwright_view.h"
#include "pages/latin1.h"
#include "settings/setting_help.h"
#include "store/settings_table.h"

namespace {

// A value as the list shows it: without its quotes; a password as dots.
QString Shown(const SettingDescription& setting, const std::string& value) {
    // The dots are always four, so a password of three letters and one of twelve look alike and
    // the length stays untold. An empty value and "none" leave the cell blank, which tells an
    // unset password from a set one.
    if (setting.form == TextForm::Password) {
        return value.empty() || value == "none" ? QString()
                                                : QStringLiteral("\u2022\u2022\u2022\u2022");
    }
    return FromLatin1(Unquoted(value));
}

}  // namespace

CChangedSettingsWindow::CChangedSettingsWindow(CCfgwrightView& view, QWidget* parent)
    : QWidget(parent, Qt::Window), m_view(view), m_pList(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("CChangedSettingsWindow"));
    setWindowTitle(tr("Changed Settings"));
    m_pList->setObjectName(QStringLiteral("changes"));
    m_pList->setAccessibleName(tr("Changed settings"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setHeaderLabels(
        {tr("Tab"), tr("Setting"), tr("Variable"), tr("Default"), tr("Current")});
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    connect(&m_view, &CCfgwrightView::ChangesUpdated, this, [this] {
        // A hidden window skips the work, as CScriptMenu has it refreshed when it is shown.
        if (isVisible()) {
            Refresh();
        }
    });
    connect(m_pList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // Column 2 holds the variable's name, which is what the view looks settings up by. It must
        // stay the column that Refresh fills with setting.name.
        if (m_view.GoToSetting(item->text(2).toLatin1().toStdString())) {
            m_view.window()->activateWindow();
        }
    });
    resize(640, 360);
}

void CChangedSettingsWindow::Refresh() {
    // The list is built anew each time. Clearing deletes the old items, which the list owns
    // because it is their parent.
    m_pList->clear();
    const auto pages = SettingsPages();
    for (const CCfgwrightView::Change& change : m_view.Changes()) {
        const SettingDescription& setting = *change.setting;
        auto* item = new QTreeWidgetItem(m_pList);
        // The tab number serves directly as an index into the pages, so it must lie within their
        // range and follow their order.
        item->setText(0, FromLatin1(pages[static_cast<std::size_t>(change.tab)]->caption));
        item->setText(1, FromLatin1(SettingName(setting)));
        item->setText(2, FromLatin1(setting.name));
        // Default and current both pass through Shown, so neither column shows a password.
        item->setText(3, Shown(setting, change.defaultValue));
        item->setText(4, Shown(setting, change.current));
    }
}
