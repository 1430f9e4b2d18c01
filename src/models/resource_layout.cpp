#include "models/resource_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kParent = QStringLiteral("../");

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
    const QString app_dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QDir::currentPath();
    const QString installed = app_dir + QStringLiteral("/../share/nurvelo");
    if (holds_corpus(installed))
        return installed_at(installed);
    const QString tree = app_dir + QStringLiteral("/..");
    if (holds_corpus(tree))
        return development_at(tree);
#ifdef NURVELO_TREE_ROOT
    return development_at(QStringLiteral(NURVELO_TREE_ROOT));
#else
    return development_at(tree);
#endif
}

QString ResourceLayout::resolve(const QString &name) const
{
    const bool up = name.startsWith(kParent);
    const QString rest = up ? name.mid(kParent.size()) : name;
    if (installed || up)
        return folder + QLatin1Char('/') + rest;
    return folder + QStringLiteral("/models/") + rest;
}
