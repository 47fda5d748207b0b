// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/disk_change_bar.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

#include "document/cfgwright_doc.h"

// Watches the document's file and shows a bar with the possible answers while the disk holds
// something else. Watch() sets the paths and has to be called again when the document gets another
// file; the watcher's signals and the Reload and Keep Mine buttons all end in Check(). Check()
// keeps no state of its own: it asks the document each time and shows, words or hides the bar to
// match.
CDiskChangeBar::CDiskChangeBar(CCfgwrightDoc& doc, std::function<void()> showDifferences,
                               QWidget* parent)
    : QFrame(parent),
      m_doc(doc),
      m_pWatcher(new QFileSystemWatcher(this)),
      m_pText(new QLabel(this)),
      m_pReload(new QPushButton(this)),
      m_pKeepMine(new QPushButton(tr("&Keep Mine"), this)),
      m_pDifferences(new QPushButton(tr("Show &Differences"), this)) {
    setObjectName(QStringLiteral("diskChangeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    m_pText->setObjectName(QStringLiteral("diskChangeText"));
    m_pText->setWordWrap(true);
    m_pText->setForegroundRole(QPalette::ToolTipText);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pText, 1);
    layout->addWidget(m_pReload);
    layout->addWidget(m_pKeepMine);
    layout->addWidget(m_pDifferences);
    connect(m_pReload, &QPushButton::clicked, this, [this] {
        m_doc.ReloadFromDisk();
        Check();
    });
    connect(m_pKeepMine, &QPushButton::clicked, this, [this] {
        m_doc.KeepMine();
        Check();
    });
    connect(m_pDifferences, &QPushButton::clicked, this, std::move(showDifferences));
    connect(m_pWatcher, &QFileSystemWatcher::fileChanged, this, &CDiskChangeBar::Check);
    connect(m_pWatcher, &QFileSystemWatcher::directoryChanged, this, &CDiskChangeBar::Check);
    hide();
}

void CDiskChangeBar::Watch() {
    // The old paths go first, or the folder of a former file would go on causing checks. The list
    // is tested because removePaths() warns when given an empty one.
    const QStringList watched = m_pWatcher->files() + m_pWatcher->directories();
    if (!watched.isEmpty()) {
        m_pWatcher->removePaths(watched);
    }
    const QString file = QString::fromStdString(m_doc.CfgFile());
    if (!file.isEmpty()) {
        // The folder too: a rename over the file ends the watch of the file itself.
        m_pWatcher->addPath(QFileInfo(file).absolutePath());
        // A missing file can't be watched. The folder's watch still reports its return, and
        // Check() then adds it.
        if (QFileInfo::exists(file)) {
            m_pWatcher->addPath(file);
        }
    }
    Check();
}

void CDiskChangeBar::Check() {
    const QString file = QString::fromStdString(m_doc.CfgFile());
    // The watcher drops a file that is deleted or replaced. Adding it again here lets later writes
    // in place be noticed, which the folder's watch alone doesn't report.
    if (!file.isEmpty() && QFileInfo::exists(file) && !m_pWatcher->files().contains(file)) {
        m_pWatcher->addPath(file);
    }
    // Changes to other files in the folder arrive here too; the document's answer sorts them out.
    if (!m_doc.ChangedOnDisk()) {
        hide();
        return;
    }
    const QString name = QString::fromStdString(m_doc.GetTitle());
    const bool exists = QFileInfo::exists(file);
    QString text = exists ? tr("%1 was changed by another program.").arg(name)
                          : tr("%1 was deleted or moved by another program.").arg(name);
    if (m_doc.IsModified()) {
        text += QLatin1Char(' ') + tr("You have unsaved edits.");
    }
    m_pText->setText(text);
    // Set anew at each check, since the label must warn of a loss only while there are edits.
    m_pReload->setText(m_doc.IsModified() ? tr("&Reload (Lose My Edits)") : tr("&Reload"));
    // A file that is gone leaves nothing to reload. Gone and without edits, the bar shows Keep
    // Mine alone.
    m_pReload->setVisible(exists);
    m_pDifferences->setVisible(m_doc.IsModified());
    show();
}
