#include "controllers/single_instance.h"
#include "models/quran_model.h"
#include "utils/heap_reuse.h"
#include "utils/settings.h"
#include "views/instance_start.h"
#include "views/main_window.h"
#include "views/session_end.h"
#include "views/window_start.h"

#include <QApplication>
#include <QLoggingCategory>

// Off unless asked for (QT_LOGGING_RULES="nurvelo.startup.info=true"): tells a script that drives
// the installed program when the first listing is on screen.
Q_LOGGING_CATEGORY(startup_log, "nurvelo.startup", QtWarningMsg)

namespace {

// A logout, a shutdown, a termination signal or the window destroyed from outside end the
// program as a close that cannot ask: the unsaved work is kept for the next start.
void end_without_asking_when_the_desktop_ends(MainWindow &window)
{
    new SessionEnd(window);
}

} // namespace

int main(int argc, char *argv[])
{
    // The help page's browser engine must not ask for a password store; it reads this once,
    // so it is set before anything of Qt starts.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--password-store=disable");
    keep_freed_heap_for_reuse();

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(AppSettings::application_name());
    QApplication::setOrganizationName(AppSettings::organization_name());
    // Ties the window to its desktop entry (the Wayland app id), so the shell shows its icon.
    QApplication::setDesktopFileName(QStringLiteral(NURVELO_APP_ID));

    // A store that cannot be opened is explained in a window of its own (and on the error
    // stream); a damaged one can be replaced by a backup there.
    MainWindow::Setup setup;
    setup.automatic_backup = true;
    // One window per data folder: a second start brings the running one to the front.
    int status = 0;
    const std::unique_ptr<SingleInstance> instance
        = instance_start::claim(setup.data_folder, status);
    if (!instance)
        return status;
    std::unique_ptr<MainWindow> window = WindowStart::open(setup);
    if (!window)
        return 1;
    if (!instance_start::hold(*instance, window.get(), status))
        return status;
    window->setWindowTitle(QStringLiteral("Nurvelo"));
    window->setWindowRole(QStringLiteral("Nurvelo"));
    QuranListModel *model = window->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, model,
                     [model, reported = false]() mutable {
                         if (!reported && model->rowCount() > 0) {
                             reported = true;
                             qCInfo(startup_log, "first listing: %d rows", model->rowCount());
                         }
                     });
    end_without_asking_when_the_desktop_ends(*window);
    window->show();
    QApplication::setApplicationDisplayName(QStringLiteral("Nurvelo"));
    return app.exec();
}
