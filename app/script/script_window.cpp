// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/script/script_window.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "app/script/script_highlighter.h"
#include "document/cfgwright_doc.h"
#include "document/line_diff.h"
#include "game/file_names.h"
#include "game/text_lines.h"
#include "pages/latin1.h"
#include "store/config_file.h"

namespace {

QPlainTextEdit* MakeText(const QString& name, QWidget* parent) {
    auto* text = new QPlainTextEdit(parent);
    text->setObjectName(name);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setUndoRedoEnabled(false);
    return text;
}

// Shows `text` in place of `shown`, replacing only the lines between the first and the last
// that differ: an edit changes a line or two of a long script, and the place the user
// scrolled to stays.
void ShowText(QPlainTextEdit* edit, QString& shown, const QString& text) {
    if (shown == text) {
        return;
    }
    const QList<QStringView> before = QStringView(shown).split(u'\n');
    const QList<QStringView> after = QStringView(text).split(u'\n');
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    if (shown.isEmpty() || tail == 0) {
        edit->setPlainText(text);
    } else {
        // One block a line: the lines head..end give way to the new ones, each with its end.
        QString middle;
        for (qsizetype line = head; line < after.size() - tail; ++line) {
            middle += after[line];
            middle += u'\n';
        }
        const QTextDocument* document = edit->document();
        QTextCursor cursor(edit->document());
        cursor.setPosition(document->findBlockByNumber(static_cast<int>(head)).position());
        cursor.setPosition(
            document->findBlockByNumber(static_cast<int>(before.size() - tail)).position(),
            QTextCursor::KeepAnchor);
        cursor.insertText(middle);
    }
    shown = text;
}

QString ChangesText(const std::string& path, const std::string& script) {
    const std::optional<std::string> onDisk =
        path.empty() ? std::nullopt : ReadWholeFile(PathFromUtf8(path));
    if (!onDisk) {
        return path.empty() ? QObject::tr("The script has not been saved to a file yet.")
                            : QObject::tr("There is no file to compare with at\n%1")
                                  .arg(QString::fromStdString(path));
    }
    std::vector<LineChange> changes = DiffLines(*onDisk, script);
    // Every save writes the date of its own time into the header's fourth line.
    auto isDate = [](const LineChange& change) {
        return change.line == kHeaderDateLine && change.text.starts_with("// ");
    };
    if (std::ranges::count_if(changes, isDate) == 2) {
        std::erase_if(changes, isDate);
    }
    if (changes.empty()) {
        return QObject::tr("A save would write the file as it is.");
    }
    QString text = QObject::tr(
                       "A save would change these lines of\n%1\n(- on disk, + saved; the "
                       "header's date aside):\n\n")
                       .arg(QString::fromStdString(path));
    for (const LineChange& change : changes) {
        text += QStringLiteral("%1 %2  %3\n")
                    .arg(change.kind == LineChange::Kind::Removed ? QStringLiteral("-")
                                                                  : QStringLiteral("+"))
                    .arg(change.line, 5)
                    .arg(FromLatin1(change.text));
    }
    return text;
}

// Each file that the config's "exec" lines ran, under a heading that tells where the game found
// it, then each "exec" that could not be followed.
QString FilesText(const CCfgwrightDoc& doc) {
    QString text;
    if (doc.TreeFiles().empty()) {
        text = QObject::tr("The config runs no other file.\n");
    }
    for (const TreeFile& file : doc.TreeFiles()) {
        const QString heading =
            QObject::tr("%1 (exec %2)").arg(FromLatin1(file.where), FromLatin1(file.name));
        // A file out of the game's folders may be anything on the system: its text stays unshown.
        if (file.outside) {
            text += heading + u'\n' + QString(heading.size(), u'-') + u'\n' +
                    QObject::tr("(outside the Quake II directory)") + u'\n' + u'\n';
            continue;
        }
        std::string body = file.text;
        std::erase(body, '\r');
        if (!body.empty() && body.back() != '\n') {
            body += '\n';
        }
        text += heading + u'\n' + QString(heading.size(), u'-') + u'\n' + FromLatin1(body) + u'\n';
    }
    for (const TreeProblem& problem : doc.TreeProblems()) {
        const bool noDirectory = problem.kind == TreeProblemKind::kNoGameDirectory;
        if (!noDirectory && problem.kind != TreeProblemKind::kNotFound) {
            continue;
        }
        text +=
            QObject::tr("exec %1 (%2, line %3): %4\n")
                .arg(FromLatin1(problem.name),
                     FromLatin1(problem.file.empty() ? doc.GetTitle() : problem.file))
                .arg(problem.line)
                .arg(noDirectory ? QObject::tr("no Quake2 Directory set (Configuration > Settings)")
                                 : QObject::tr("not found in the mod's folder or baseq2"));
    }
    return text;
}

}  // namespace

CScriptWindow::CScriptWindow(const CCfgwrightDoc& doc, QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(doc), m_pTabs(new QTabWidget(this)) {
    setObjectName(QStringLiteral("CScriptWindow"));
    setWindowTitle(tr("Script"));
    m_pScript = MakeText(QStringLiteral("script"), m_pTabs);
    new CScriptHighlighter(m_pScript->document());
    m_pChanges = MakeText(QStringLiteral("changesFromFile"), m_pTabs);
    m_pFiles = MakeText(QStringLiteral("filesItRuns"), m_pTabs);
    m_pTabs->addTab(m_pScript, tr("&Script"));
    m_pTabs->addTab(m_pChanges, tr("&Changes from the File on Disk"));
    m_pTabs->addTab(m_pFiles, tr("&Files It Runs"));
    m_pScript->setAccessibleName(tr("Script"));
    m_pChanges->setAccessibleName(tr("Changes from the File on Disk"));
    m_pFiles->setAccessibleName(tr("Files It Runs"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this] { ShowCurrentTab(); });
    resize(720, 520);
}

void CScriptWindow::Refresh(std::string script) {
    m_script = std::move(script);
    ShowText(m_pScript, m_strShownScript, FromLatin1(m_script));
    ShowCurrentTab();
}

void CScriptWindow::ShowCurrentTab() {
    // The comparison with the file on disk and the files of the config wait until their tab
    // is in front.
    if (m_pTabs->currentWidget() == m_pChanges) {
        ShowText(m_pChanges, m_strShownChanges, ChangesText(m_doc.CfgFile(), m_script));
    } else if (m_pTabs->currentWidget() == m_pFiles) {
        ShowText(m_pFiles, m_strShownFiles, FilesText(m_doc));
    }
}
