/*
 * Decides where the shipped files lie by probing the disk from the executable's folder, then turns
 * relative names into paths. The chapter file serves as the sign that a folder holds the text.
 * Names given to resolve() follow the rules of the layout, while resource_path() joins a path
 * straight to the chosen folder and probes anew on each call.
 */
#include "models/resource_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kParent = QStringLiteral("../");

// The installed resource folder as seen from the folder of the executables (bin/ and
// share/nurvelo/ of one prefix unless the install folders were configured otherwise); relative,
// so an installation can be moved as a whole.
#ifndef NURVELO_INSTALLED_FROM_PROGRAM
#define NURVELO_INSTALLED_FROM_PROGRAM "../share/nurvelo"
#endif
const QString kInstalledFromProgram = QStringLiteral(NURVELO_INSTALLED_FROM_PROGRAM);

bool holds_corpus(const QString &folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/resources/quran_text/chapters.txt"));
}

} // namespace

ResourceLayout ResourceLayout::installed_at(const QString &resource_folder)
{
    return {QDir::cleanPath(resource_folder), true};
}

ResourceLayout ResourceLayout::development_at(const QString &tree_root)
{
    return {QDir::cleanPath(tree_root), false};
}

ResourceLayout ResourceLayout::of_running_program()
{
    // applicationDirPath() needs an application object; without one the current folder stands in
    // for the program's.
    return of_program_in(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                      : QDir::currentPath());
}

ResourceLayout ResourceLayout::of_program_in(const QString &program_folder)
{
    // For a program in /opt/bin the default gives /opt/bin/../share/nurvelo, which installed_at()
    // cleans to /opt/share/nurvelo.
    const QString installed = program_folder + QLatin1Char('/') + kInstalledFromProgram;
    if (holds_corpus(installed))
        return installed_at(installed);
    const QString tree = program_folder + QStringLiteral("/..");
    if (holds_corpus(tree))
        return development_at(tree);
    if (QFileInfo(installed).isDir())
        return installed_at(installed);
#ifdef NURVELO_TREE_ROOT
    return development_at(QStringLiteral(NURVELO_TREE_ROOT));
#else
    return development_at(tree);
#endif
}

QString ResourceLayout::resolve(const QString &name) const
{
    // With the folder /t, "../resources/a" becomes /t/resources/a in both layouts, while "b"
    // becomes /t/b when installed and /t/models/b in development.
    const bool up = name.startsWith(kParent);
    const QString rest = up ? name.mid(kParent.size()) : name;
    if (installed || up)
        return folder + QLatin1Char('/') + rest;
    return folder + QStringLiteral("/models/") + rest;
}

QString resource_path(const QString &relative_path)
{
    const ResourceLayout layout = ResourceLayout::of_running_program();
    return layout.folder + QLatin1Char('/') + relative_path;
}
