// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a printed PDF file back with the poppler tools: its page count, each page's lines of
// text, and each word with its place on the paper.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QStringList>

#include <filesystem>
#include <vector>

namespace pdf_text {

// The output of a poppler tool; a tool that is missing or fails fails the test.
inline QString Poppler(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    EXPECT_FALSE(program.isEmpty()) << tool.toStdString() << " is not installed";
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPageCount(const std::filesystem::path& pdf) {
    const QString info = Poppler("pdfinfo", {QString::fromStdString(pdf.string())});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The size of the first page's paper, in points.
inline QSizeF PdfPaperSize(const std::filesystem::path& pdf) {
    const QString info = Poppler("pdfinfo", {QString::fromStdString(pdf.string())});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

// The lines of one page's text, blanks at either end dropped.
inline QStringList PdfPageLines(const std::filesystem::path& pdf, int page) {
    const QString number = QString::number(page);
    QStringList lines = Poppler("pdftotext", {"-layout", "-f", number, "-l", number,
                                              QString::fromStdString(pdf.string()), "-"})
                            .split(u'\n');
    for (QString& line : lines) {
        line = line.trimmed();
    }
    lines.removeAll(QString());
    return lines;
}

// A word on a page and its box, in points from the paper's upper-left corner.
struct Word {
    QString text;
    QRectF box;
};

inline std::vector<Word> PdfPageWords(const std::filesystem::path& pdf, int page) {
    const QString number = QString::number(page);
    const QString html = Poppler("pdftotext", {"-bbox", "-f", number, "-l", number,
                                               QString::fromStdString(pdf.string()), "-"});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    std::vector<Word> words;
    for (const QRegularExpressionMatch& match : word.globalMatch(html)) {
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.push_back({match.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

inline const Word* Find(const std::vector<Word>& words, const QString& text) {
    for (const Word& word : words) {
        if (word.text == text) {
            return &word;
        }
    }
    ADD_FAILURE() << "no word " << text.toStdString();
    return nullptr;
}

}  // namespace pdf_text
