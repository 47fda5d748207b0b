// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/script/check_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/cfgwright_view.h"
#include "document/cfgwright_doc.h"
#include "pages/latin1.h"
#include "settings/config_check.h"
#include "settings/setting.h"

// Checks the script text it is given and lists what it finds, with a summary above the list.
// Refresh compares the new findings with those it last showed and rebuilds the rows only when they
// differ, so the user's place in the list survives most edits. Activating a row takes the variable
// from its second column to the view.
CCheckWindow::CCheckWindow(const CCfgwrightDoc& doc, CCfgwrightView& view, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_doc(doc),
      m_view(view),
      m_pSummary(new QLabel(this)),
      m_pList(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("CCheckWindow"));
    setWindowTitle(tr("Check Configuration"));
    m_pSummary->setObjectName(QStringLiteral("summary"));
    m_pSummary->setWordWrap(true);
    m_pList->setObjectName(QStringLiteral("findings"));
    m_pList->setAccessibleName(tr("Findings"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setHeaderLabels({tr("Line"), tr("Variable"), tr("Finding")});
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pSummary);
    layout->addWidget(m_pList);
    connect(m_pList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const std::string variable = item->text(1).toLatin1().toStdString();
        // A finding may name something that is not a known setting. The lookup comes first, so
        // activating such a row does nothing.
        if (FindSettingDescription(variable) && m_view.GoToSetting(variable)) {
            m_view.window()->activateWindow();
        }
    });
    resize(720, 360);
}

void CCheckWindow::Refresh(std::string_view script) {
    // The result depends on the defaults, the game files and the map index as well, so the same
    // script can give other findings later.
    std::vector<ConfigFinding> findings =
        CheckConfigText(script, m_doc.Defaults(), m_doc.GameFiles(), m_doc.MapIndex());
    // Most edits change no finding: the list, which may be long, stays as it is.
    if (m_pList->topLevelItemCount() > 0 && findings == m_findings) {
        return;
    }
    // The arg call belongs to the last text alone, as the other two have no placeholder.
    m_pSummary->setText(
        findings.empty()
            ? tr("No findings: the game and the pages read the script a save would write as "
                 "it is meant.")
        : findings.size() == 1
            ? tr("1 finding in the script a save would write (View > Script shows its lines):")
            : tr("%1 findings in the script a save would write (View > Script shows its lines):")
                  .arg(findings.size()));
    m_pList->clear();
    for (const ConfigFinding& finding : findings) {
        auto* item = new QTreeWidgetItem(m_pList);
        // A finding in a file that the script runs names that file.
        item->setText(0, finding.file.empty()
                             ? QString::number(finding.line)
                             : FromLatin1(finding.file + ":" + std::to_string(finding.line)));
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(1, FromLatin1(finding.name));
        item->setText(2, FromLatin1(finding.message));
    }
    // Moved only after the loop has read them. They outlive the script view, so a finding must not
    // point into that text.
    m_findings = std::move(findings);
}
