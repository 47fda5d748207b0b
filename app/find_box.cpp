// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/find_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QStandardItemModel>

#include "app/cfgwright_view.h"
#include "pages/latin1.h"
#include "settings/setting_help.h"
#include "settings/setting_search.h"

namespace {

constexpr int kVariableRole = Qt::UserRole + 1;
// What the box shows while the user moves through the list: what was typed.
constexpr int kQueryRole = Qt::UserRole + 2;

}  // namespace

CFindBox::CFindBox(CCfgwrightView& view, QWidget* parent)
    : QLineEdit(parent),
      m_view(view),
      m_pResults(new QStandardItemModel(this)),
      m_pCompleter(new QCompleter(this)) {
    setObjectName(QStringLiteral("findBox"));
    setPlaceholderText(tr("Find a setting (Ctrl+F)"));
    setAccessibleName(tr("Find a setting"));
    setMaximumWidth(260);
    m_pCompleter->setModel(m_pResults);
    m_pCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_pCompleter->setCompletionRole(kQueryRole);
    m_pCompleter->setMaxVisibleItems(12);
    m_pCompleter->setWidget(this);
    connect(this, &QLineEdit::textEdited, this, &CFindBox::Search);
    connect(m_pCompleter, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            &CFindBox::Open);
}

void CFindBox::Activate() {
    QWidget* focus = QApplication::focusWidget();
    if (focus != this) {
        m_pPreviousFocus = focus;
    }
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

QStringList CFindBox::Results() const {
    QStringList lines;
    for (int row = 0; row < m_pResults->rowCount(); ++row) {
        lines.push_back(m_pResults->item(row)->text());
    }
    return lines;
}

void CFindBox::focusInEvent(QFocusEvent* event) {
    // The clear button's icon is looked up in the desktop's icon theme, which takes long
    // enough to slow the start: the box gets it when it is first used.
    setClearButtonEnabled(true);
    QLineEdit::focusInEvent(event);
}

void CFindBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        m_pCompleter->popup()->hide();
        ReturnFocus();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        m_pResults->rowCount() > 0) {
        // Enter without a choice opens the best match.
        Open(m_pResults->index(0, 0));
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CFindBox::Search(const QString& text) {
    m_pResults->clear();
    const QByteArray query = text.trimmed().toLatin1();
    const auto valueOf = [this](const SettingDescription& setting) {
        // A password is neither shown nor found by what it is.
        return setting.form == TextForm::Password ? std::string() : m_view.CurrentValue(setting);
    };
    for (const SettingMatch& match : FindSettings(query.toStdString(), valueOf)) {
        const SettingDescription& setting = *match.setting;
        const QString value = setting.form == TextForm::Password
                                  ? tr("(password)")
                                  : FromLatin1(Unquoted(match.value));
        auto* item =
            new QStandardItem(tr("%1 \u2014 %2 = %3 \u2014 %4")
                                  .arg(FromLatin1(SettingName(setting)), FromLatin1(setting.name),
                                       value, FromLatin1(match.page->caption)));
        item->setData(FromLatin1(setting.name), kVariableRole);
        item->setData(text, kQueryRole);
        item->setEditable(false);
        m_pResults->appendRow(item);
    }
    if (m_pResults->rowCount() > 0) {
        m_pCompleter->complete();
    } else {
        m_pCompleter->popup()->hide();
    }
}

void CFindBox::Open(const QModelIndex& index) {
    const QString variable = index.data(kVariableRole).toString();
    m_pCompleter->popup()->hide();
    // A tab that does not validate keeps the focus; the search box then stays as it is.
    m_view.GoToSetting(variable.toLatin1().toStdString());
}

void CFindBox::ReturnFocus() {
    if (m_pPreviousFocus != nullptr) {
        m_pPreviousFocus->setFocus(Qt::OtherFocusReason);
    } else {
        m_view.setFocus(Qt::OtherFocusReason);
    }
}
