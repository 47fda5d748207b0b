// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/script/script_highlighter.h"

#include <QColor>
#include <QPalette>
#include <QTextCharFormat>

#include <string>

#include "game/console_script.h"

// Formats each line by itself, from the commands that SplitScriptLine finds in it, and carries no
// state from one line to the next.
CScriptHighlighter::CScriptHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

void CScriptHighlighter::highlightBlock(const QString& text) {
    // The script is shown one byte a character, so positions in the line are positions here.
    const std::string line = text.toLatin1().toStdString();
    QTextCharFormat comment;
    comment.setForeground(QPalette().color(QPalette::Disabled, QPalette::Text));
    comment.setFontItalic(true);
    QTextCharFormat command;
    command.setFontWeight(QFont::Bold);
    QTextCharFormat refused;
    refused.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    refused.setUnderlineColor(QColor(Qt::red));
    refused.setToolTip(
        tr("The game runs this command otherwise than it stands, or not at all "
           "(View > Check Configuration tells why)"));
    for (const ScriptCommand& found : SplitScriptLine(line)) {
        // found.text is a view into line, so the pointer difference is its offset. With an offset
        // of 5, a first word from 2 to 5 is made bold from position 7 for 3 characters.
        const auto start = static_cast<int>(found.text.data() - line.data());
        // A refused command gets the underline alone. setFormat replaces earlier formats, so going
        // on would wipe the underline from its first word and comment.
        if (found.refusal != CommandRefusal::kNone) {
            setFormat(start, static_cast<int>(found.text.size()), refused);
            continue;
        }
        // A command can come without words, and front() on an empty list is undefined.
        if (!found.words.empty()) {
            const ScriptWord& first = found.words.front();
            setFormat(start + static_cast<int>(first.begin),
                      static_cast<int>(first.end - first.begin), command);
        }
        if (found.commentAt != std::string_view::npos) {
            setFormat(start + static_cast<int>(found.commentAt),
                      static_cast<int>(found.text.size() - found.commentAt), comment);
        }
    }
}
