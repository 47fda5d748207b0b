// SPDX-License-Identifier: GPL-2.0-or-later
#include "qt_process_runner.h"

#include <QProcess>
#include <QStringList>

// A failed launch returns with started not set here; exitCode is set only after a normal exit
// within the timeout, so a crash or a kill leaves its initial value.
ProcessResult RunProcessToEnd(const std::string& program, const std::vector<std::string>& arguments,
                              std::chrono::milliseconds timeout) {
    QStringList words;
    for (const std::string& argument : arguments) {
        words.append(QString::fromStdString(argument));
    }
    QProcess process;
    // A program that reads input meets end of file at once instead of waiting for it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), words);
    ProcessResult result;
    if (!process.waitForStarted()) {
        return result;
    }
    result.started = true;
    if (!process.waitForFinished(static_cast<int>(timeout.count()))) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    // Reached after a kill too, so output written before the timeout is kept.
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}
