#include "views/dialogs/help/help_view_loader.h"

#include "utils/help_engine_rule.h"
#include "views/dialogs/help/help_view.h"
#include "views/dialogs/help/text_help_view.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <unistd.h>

namespace {

const QString kModuleName = QStringLiteral("libnurvelo_help_web.so");

QString &chosen_file()
{
    static QString file;
    return file;
}

QStringList candidate_files()
{
    if (!chosen_file().isEmpty())
        return {chosen_file()};
    QStringList files;
    const QString app_dir = QCoreApplication::applicationDirPath();
    // The same relative place from the program's folder in the build tree and once installed.
    files << QDir::cleanPath(app_dir + QStringLiteral("/" NURVELO_HELP_MODULE_RELDIR "/")
                             + kModuleName);
#ifdef NURVELO_HELP_MODULE_BUILD_DIR
    files << QDir::cleanPath(QStringLiteral(NURVELO_HELP_MODULE_BUILD_DIR "/") + kModuleName);
#endif
    return files;
}

HelpViewFactory *load_factory()
{
    QStringList errors;
    for (const QString &file : candidate_files()) {
        if (!QFileInfo::exists(file)) {
            errors << file + QStringLiteral(": not found");
            continue;
        }
        // The loader is left loaded: the engine cannot be unloaded once it has started.
        // Loaded this late, the engine notes on the log that no shared OpenGL context was made
        // before the application and draws in software; making that context at start-up would
        // cost every start over half a second and 59 MB (measured under Mesa) for a help page.
        auto *loader = new QPluginLoader(file, qApp);
        if (auto *factory = qobject_cast<HelpViewFactory *>(loader->instance()))
            return factory;
        errors << loader->errorString();
        delete loader;
    }
    qWarning().noquote() << QStringLiteral("Help: the page viewer module cannot be loaded (")
            + errors.join(QStringLiteral("; ")) + QStringLiteral("); showing the guide without it");
    return nullptr;
}

} // namespace

HelpView *HelpViewLoader::create_view(QWidget *parent)
{
    if (!help_engine_can_start(geteuid() == 0,
                               qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                               qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"))) {
        qWarning().noquote() << QStringLiteral(
            "Help: the browser engine does not run as root without QTWEBENGINE_DISABLE_SANDBOX; "
            "showing the guide without it");
        return new TextHelpView(parent);
    }
    if (HelpViewFactory *factory = load_factory())
        return factory->create_view(parent);
    return new TextHelpView(parent);
}

QString HelpViewLoader::module_file()
{
    return candidate_files().constFirst();
}

void HelpViewLoader::set_module_file(const QString &path)
{
    chosen_file() = path;
}
