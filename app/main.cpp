// cfgwright [CONFIG]: the configuration editor for Skarrow Quake II servers.
#include <QApplication>

#include "app/cfgwright_app.h"
#include "platform/qt_platform.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cfgwright"));
    QApplication::setOrganizationName(QStringLiteral("Vandreth"));
    QApplication::setApplicationVersion(QStringLiteral(CFGWRIGHT_VERSION));

    QtPlatform platform;
    CCfgwrightApp app(platform);
    if (!app.InitInstance(application.arguments().mid(1))) {
        return app.ExitCode();
    }
    return application.exec();
}
