// SPDX-License-Identifier: GPL-2.0-or-later
// The script window's colours, by the game's reading of each line: comments grey, each
// command's first word bold, and a command the game refuses (or that the pages can't show)
// underlined in red.
#pragma once

#include <QSyntaxHighlighter>

class CScriptHighlighter : public QSyntaxHighlighter {
public:
    explicit CScriptHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};
