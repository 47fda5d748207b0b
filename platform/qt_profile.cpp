// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/qt_profile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace {

constexpr char kProgramName[] = "Cfgwright";
constexpr char kCompany[] = "Vandreth";

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The user's profile opened at one section. Each operation opens it afresh, so that the status
// it reports is its own. Only the user's own profile counts: no fall-back to settings of the
// whole company or of the whole system.
class ProfileSection : public QSettings {
public:
    explicit ProfileSection(std::string_view section) : QSettings(kCompany, kProgramName) {
        setFallbacksEnabled(false);
        beginGroup(ToQString(section));
    }

    // Writes the pending changes; false when they could not be written. A damaged file that
    // was read is written anew whole, so the format error of that read is no write failure.
    bool Commit() {
        sync();
        return status() != QSettings::AccessError;
    }
};

}  // namespace

QtProfile::QtProfile() : m_pKeptOpen(std::make_shared<QSettings>(kCompany, kProgramName)) {}

bool QtProfile::Readable() {
    const QFileInfo file(Location());
    // No file yet is an empty profile; the registry on Windows is no file and parses no text.
    if (!file.exists()) {
        return true;
    }
    if (!file.isFile()) {
        return false;
    }
    // Qt parses a profile file once and keeps it for the whole process: a later QSettings on
    // the same file reports no format error. A private copy is parsed afresh, every section of
    // it (Qt reads a section's lines only when they are first asked for).
    const QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("profile.conf"));
    if (!folder.isValid() || !QFile::copy(file.filePath(), copy)) {
        return false;
    }
    QSettings parsed(copy, QSettings::IniFormat);
    parsed.allKeys();
    return parsed.status() == QSettings::NoError;
}

QString QtProfile::Location() {
    return QSettings(kCompany, kProgramName).fileName();
}

std::string QtProfile::GetProfileString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue) {
    const QVariant value = ProfileSection(section).value(ToQString(key));
    return value.isValid() ? value.toString().toStdString() : std::string(defaultValue);
}

int QtProfile::GetProfileInt(std::string_view section, std::string_view key, int defaultValue) {
    bool isNumber = false;
    const int value = ProfileSection(section).value(ToQString(key)).toInt(&isNumber);
    return isNumber ? value : defaultValue;
}

bool QtProfile::HasProfileValue(std::string_view section, std::string_view key) {
    return ProfileSection(section).contains(ToQString(key));
}

bool QtProfile::WriteProfileString(std::string_view section, std::string_view key,
                                   std::string_view value) {
    ProfileSection profile(section);
    if (!profile.isWritable()) {
        return false;
    }
    profile.setValue(ToQString(key), ToQString(value));
    return profile.Commit();
}

bool QtProfile::WriteProfileInt(std::string_view section, std::string_view key, int value) {
    ProfileSection profile(section);
    if (!profile.isWritable()) {
        return false;
    }
    profile.setValue(ToQString(key), value);
    return profile.Commit();
}

bool QtProfile::RemoveProfileValue(std::string_view section, std::string_view key) {
    ProfileSection profile(section);
    if (!profile.isWritable()) {
        return false;
    }
    profile.remove(ToQString(key));
    return profile.Commit();
}
