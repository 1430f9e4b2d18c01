#include "utils/settings.h"
#include "views/main_window.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    // The help page's browser engine must not ask for a password store; it reads this once,
    // so it is set before anything of Qt starts.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--password-store=disable");

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(AppSettings::application_name());
    QApplication::setOrganizationName(AppSettings::organization_name());

    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Nurvelo cannot start: %s\n", e.what());
        return 1;
    }
    window->setWindowTitle(QStringLiteral("Nurvelo"));
    window->setWindowRole(QStringLiteral("Nurvelo"));
    window->show();
    QApplication::setApplicationDisplayName(QStringLiteral("Nurvelo"));
    return app.exec();
}
