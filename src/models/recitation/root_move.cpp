/*
 * Checks a change of the reciters' root, then moves one reciter's folder at a time. Paths are
 * brought to one absolute form before they are compared. A move first tries to rename the whole
 * folder and otherwise decides file by file, reporting what was moved, kept or failed.
 */
#include "models/recitation/root_move.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace root_move {
namespace {

QString clean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool inside(const QString &path, const QString &folder)
{
    // The added slash keeps "/data/audio2" from counting as inside "/data/audio".
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString tr(const char *text)
{
    return QCoreApplication::translate("root_move", text);
}

} // namespace

std::optional<QString> refusal(const QString &from, const QString &to)
{
    const QString a = clean(from), b = clean(to);
    // Tested on the path as given: a path of blanks would look like a real one under the current
    // folder once made absolute.
    if (to.trimmed().isEmpty())
        return tr("No folder was chosen.");
    if (a == b)
        return tr("The reciters are already in %1.").arg(b);
    if (inside(b, a))
        return tr("%1 lies inside the reciters' folder %2.").arg(b, a);
    if (inside(a, b))
        return tr("The reciters' folder %1 lies inside %2.").arg(a, b);
    return std::nullopt;
}

Action action(qint64 source_size, qint64 target_size)
{
    if (source_size <= 0)
        return Action::Skip; // an empty source holds nothing worth a move
    if (target_size < 0)
        return Action::Move;
    if (target_size == 0)
        return Action::Replace;
    return Action::KeepBoth;
}

QString followed(const QString &audio_directory, const QString &from, const QString &to)
{
    if (audio_directory.isEmpty())
        return audio_directory;
    const QString audio = clean(audio_directory), a = clean(from);
    if (!inside(audio, a))
        return audio_directory;
    // What follows the old root is carried over: "/a/audio/X" moved from "/a/audio" to "/b"
    // becomes "/b/X", and the old root itself becomes "/b".
    return clean(to) + audio.mid(a.size());
}

Result move_folder(const QString &source, const QString &target)
{
    Result result;
    const QDir from(source);
    if (!from.exists())
        return result;
    // Listed before the rename, because afterwards the source can no longer be read for the count.
    const QStringList names = from.entryList(QDir::Files);
    // A folder can only be renamed into a parent that exists, hence the mkpath first. When the
    // rename fails, the file by file way below takes over.
    if (!QFileInfo::exists(target) && QDir().mkpath(QFileInfo(target).absolutePath())
        && QDir().rename(source, target)) {
        result.moved = names.size();
        return result;
    }
    if (!QDir().mkpath(target)) {
        for (const QString &name : names)
            result.failed << from.filePath(name);
        return result;
    }
    const QDir to(target);
    for (const QString &name : names) {
        const QString a = from.filePath(name), b = to.filePath(name);
        const QFileInfo there(b);
        switch (action(QFileInfo(a).size(), there.exists() ? there.size() : -1)) {
        case Action::Skip:
            // A skipped file stays at the source and appears in no list of the result.
            continue;
        case Action::KeepBoth:
            result.kept << a;
            continue;
        case Action::Replace:
            // QFile::rename does not overwrite, so the empty file has to go before the move.
            if (!QFile::remove(b)) {
                result.failed << a;
                continue;
            }
            break;
        case Action::Move:
            break;
        }
        // QFile::rename copies then removes when a rename cannot cross the disks, and drops
        // the copy when the source cannot be removed: either way one whole file remains.
        if (QFile::rename(a, b))
            ++result.moved;
        else
            result.failed << a;
    }
    from.rmdir(source); // only when it is empty
    return result;
}

} // namespace root_move
