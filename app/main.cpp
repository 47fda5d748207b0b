// SPDX-License-Identifier: GPL-2.0-or-later
// cfgwright [options] [CONFIG]: the configuration editor for Skarrow Quake II servers.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <string_view>

#include "app/cfgwright_app.h"
#include "platform/qt_platform.h"
#include "store/constants.h"
#ifdef _WIN32
#include "platform/wine_font.h"
#endif

namespace {

// The exit status of wrong usage, as cfgwright-cli's.
constexpr int kExitUsage = 2;

// Tells what was wrong with the command line, with the usage line, on stderr.
int WrongUsage(const QCommandLineParser& parser, const QString& error) {
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString usage = parser.helpText().section(u'\n', 0, 0);
    std::fprintf(stderr, "%s: %s\n%s\nTry '%s --help' for more information.\n", qPrintable(program),
                 qPrintable(error), qPrintable(usage), qPrintable(program));
    return kExitUsage;
}

void NameProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("Cfgwright"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vandreth"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CFGWRIGHT_VERSION));
}

bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            return false;
        }
        if (argument == "-h" || argument == "-?" || argument == "--help" ||
            argument == "--help-all" || argument == "-v" || argument == "--version") {
            return true;
        }
    }
    return false;
}

// Settles the command line before anything reads the profile or shows a window: --help and
// --version print and end the program here. The status to end with, or nothing to go on
// with `configs`.
std::optional<int> SettleCommandLine(QStringList& configs) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits the server configuration of Skarrow Quake II servers."));
    parser.addHelpOption();
    // Qt's own version option would print the name and version only, without the licence.
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Displays version information."));
    parser.addOption(versionOption);
    parser.addPositionalArgument(
        QStringLiteral("CONFIG"),
        QStringLiteral("A server config file (.cfg) to open, read over the defaults."),
        QStringLiteral("[CONFIG]"));
    if (!parser.parse(QCoreApplication::arguments())) {
        return WrongUsage(parser, parser.errorText());
    }
    parser.process(*QCoreApplication::instance());
    if (parser.isSet(versionOption)) {
        std::printf("Cfgwright %s\n%s\n%s\n", CFGWRIGHT_VERSION, kCopyrightNotice, kLicenseNotice);
        return 0;
    }
    configs = parser.positionalArguments();
    if (configs.size() > 1) {
        return WrongUsage(parser, QStringLiteral("Only one CONFIG can be opened."));
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList configs;
    // Help and the version are told without a display: a terminal over ssh has none.
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication core(argc, argv);
        NameProgram();
        if (const std::optional<int> status = SettleCommandLine(configs)) {
            return *status;
        }
    }
    QApplication application(argc, argv);
#ifdef _WIN32
    UseWineMessageFont();
#endif
    NameProgram();
    // Ties the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.vandreth.cfgwright"));
    if (const std::optional<int> status = SettleCommandLine(configs)) {
        return *status;
    }

    QtPlatform platform;
    CCfgwrightApp app(platform);
    if (!app.InitInstance(configs)) {
        return app.ExitCode();
    }
    return application.exec();
}
