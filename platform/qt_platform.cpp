// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt_platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace {

// Qt's dialog can keep its own folder selected beside a name the user typed (after the name
// box was emptied, while the folder's parent is listed), and then refuses OK in existing-file
// mode. The folder is never the user's choice: it is left out, and a single typed file that
// exists is taken.
QStringList ChosenFiles(const QFileDialog& dialog) {
    QStringList files = dialog.selectedFiles();
    if (files.size() > 1) {
        files.removeAll(dialog.directory().absolutePath());
    }
    return files;
}

class ChooserDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = ChosenFiles(*this);
        if (fileMode() == QFileDialog::ExistingFile && selectedFiles().size() > 1 &&
            files.size() == 1 && QFileInfo(files.constFirst()).isFile()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

constexpr char kProgramName[] = "Cfgwright";

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon MessageIcon(unsigned style) {
    switch (style & Mb::IconMask) {
        case Mb::IconStop:
            return QMessageBox::Critical;
        case Mb::IconQuestion:
            return QMessageBox::Question;
        case Mb::IconExclamation:
            return QMessageBox::Warning;
        default:
            return QMessageBox::NoIcon;
    }
}

int ResultId(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return Id::Ok;
        case QMessageBox::Cancel:
            return Id::Cancel;
        case QMessageBox::Yes:
            return Id::Yes;
        case QMessageBox::No:
            return Id::No;
        default:
            return Id::Failed;
    }
}

// Qt's dialog takes a filter as one string, "text (patterns)", and matches the patterns
// literally: "*.*" would hide every file without an extension, such as the game executable
// "quake2" on Linux, where Windows has always matched "*.*" against every file. So "*.*"
// filters with "*", and the dialog, told to hide the patterns (HideNameFilterDetails), shows
// only what comes before the last parenthesis: the filter's own text, "All Files (*.*)".
QString NameFilter(const FileFilter& filter) {
    const QString pattern =
        filter.pattern == "*.*" ? QStringLiteral("*") : ToQString(filter.pattern);
    return ToQString(filter.text) + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

}  // namespace

bool QtPlatform::ProfileReadable() {
    return QtProfile::Readable();
}

QString QtPlatform::ProfileLocation() {
    return QtProfile::Location();
}

int QtPlatform::ShowMessage(std::string_view text, unsigned style, std::string_view title) {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    switch (style & Mb::ButtonMask) {
        case Mb::Ok:
            buttons = QMessageBox::Ok;
            break;
        case Mb::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            first = QMessageBox::Yes;
            escape = QMessageBox::No;
            break;
        case Mb::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            first = QMessageBox::Yes;
            escape = QMessageBox::Cancel;
            break;
        default:
            return Id::Failed;
    }
    QMessageBox box(MessageIcon(style),
                    title.empty() ? QString::fromLatin1(kProgramName) : ToQString(title),
                    ToQString(text), buttons, m_mainWindow);
    // Messages quote file names and typed values: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(first);
    box.setEscapeButton(escape);
    box.exec();
    return ResultId(box.standardButton(box.clickedButton()));
}

std::string QtPlatform::GetProfileString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) {
    return m_profile.GetProfileString(section, key, defaultValue);
}

int QtPlatform::GetProfileInt(std::string_view section, std::string_view key, int defaultValue) {
    return m_profile.GetProfileInt(section, key, defaultValue);
}

bool QtPlatform::HasProfileValue(std::string_view section, std::string_view key) {
    return m_profile.HasProfileValue(section, key);
}

bool QtPlatform::WriteProfileString(std::string_view section, std::string_view key,
                                    std::string_view value) {
    return m_profile.WriteProfileString(section, key, value);
}

bool QtPlatform::WriteProfileInt(std::string_view section, std::string_view key, int value) {
    return m_profile.WriteProfileInt(section, key, value);
}

bool QtPlatform::RemoveProfileValue(std::string_view section, std::string_view key) {
    return m_profile.RemoveProfileValue(section, key);
}

std::optional<FileDialogResult> QtPlatform::FileDialog(const FileDialogRequest& request) {
    // The dialog starts in its folder at once: a dialog that first shows the current directory
    // and then moves can keep that directory's entry selected beside the typed name, and then
    // refuses OK in existing-file mode. A folder that does not exist leaves it in the current
    // directory.
    const QString initialDirectory = ToQString(request.initialDirectory);
    ChooserDialog dialog(m_mainWindow,
                         request.open ? QStringLiteral("Open") : QStringLiteral("Save As"),
                         QFileInfo(initialDirectory).isDir() ? initialDirectory : QString());
#ifndef Q_OS_WIN
    // The desktop's own dialogs show the filters in their own way; Qt's shows their texts.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    if (request.open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.flags & Ofn::FileMustExist) != 0U ? QFileDialog::ExistingFile
                                                                      : QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         (request.flags & Ofn::OverwritePrompt) == 0U);
    }
    if (!request.filters.empty()) {
        QStringList filters;
        for (const FileFilter& filter : request.filters) {
            filters.append(NameFilter(filter));
        }
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
        if (request.selectedFilter < static_cast<std::size_t>(filters.size())) {
            dialog.selectNameFilter(filters.at(static_cast<qsizetype>(request.selectedFilter)));
        }
    }
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    }
    if (!request.initialFileName.empty()) {
        dialog.selectFile(ToQString(request.initialFileName));
    }
    if (dialog.exec() != QDialog::Accepted || ChosenFiles(dialog).isEmpty()) {
        return std::nullopt;
    }
    const QFileInfo chosen(ChosenFiles(dialog).constFirst());
    QDir::setCurrent(chosen.absolutePath());
    return FileDialogResult{QDir::toNativeSeparators(chosen.absoluteFilePath()).toStdString(),
                            chosen.fileName().toStdString()};
}

std::optional<std::string> QtPlatform::CurrentDirectory() {
    // Empty when the directory cannot be read, for one when it was removed.
    const QString path = QDir::currentPath();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QDir::toNativeSeparators(path).toStdString();
}

bool QtPlatform::ChangeDirectory(const std::string& path) {
    return QDir::setCurrent(QString::fromStdString(path));
}

bool QtPlatform::StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingDirectory) {
    QStringList argumentList;
    for (const std::string& argument : arguments) {
        argumentList.append(QString::fromStdString(argument));
    }
    return QProcess::startDetached(QString::fromStdString(program), argumentList,
                                   QString::fromStdString(workingDirectory));
}

void QtPlatform::SetStatusLine(std::string_view text) {
    // No time-out: a warning stays until the next prompt replaces it.
    if (m_statusBar != nullptr) {
        m_statusBar->showMessage(ToQString(text));
    }
}

bool QtPlatform::OpenInEditor(const std::string& path) {
#ifdef Q_OS_WIN
    return QProcess::startDetached(QStringLiteral("notepad.exe"),
                                   {QDir::toNativeSeparators(QString::fromStdString(path))});
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
#endif
}
