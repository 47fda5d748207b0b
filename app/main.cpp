// cfgwright [options] [CONFIG]: the configuration editor for Skarrow Quake II servers.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

#include "app/cfgwright_app.h"
#include "platform/qt_platform.h"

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

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cfgwright"));
    QApplication::setOrganizationName(QStringLiteral("Vandreth"));
    QApplication::setApplicationVersion(QStringLiteral(CFGWRIGHT_VERSION));
    // Ties the windows to the desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.vandreth.cfgwright"));

    // The command line is settled before anything reads the profile or shows a window:
    // --help and --version print and end the program here.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits the server configuration of Skarrow Quake II servers."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("CONFIG"),
        QStringLiteral("A server config file (.cfg) to open, read over the defaults."),
        QStringLiteral("[CONFIG]"));
    if (!parser.parse(QApplication::arguments())) {
        return WrongUsage(parser, parser.errorText());
    }
    parser.process(application);
    const QStringList configs = parser.positionalArguments();
    if (configs.size() > 1) {
        return WrongUsage(parser, QStringLiteral("Only one CONFIG can be opened."));
    }

    QtPlatform platform;
    CCfgwrightApp app(platform);
    if (!app.InitInstance(configs)) {
        return app.ExitCode();
    }
    return application.exec();
}
