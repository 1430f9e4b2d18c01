/*
 * Finds the folder that holds the reciters and tells what of a reciter is stored there. Single
 * lookups and the tally both take their file naming from download_rules and both leave out empty
 * files, so their answers agree on what counts as stored.
 */
#include "models/recitation/reciter_folder.h"

#include "models/divisions/divisions.h"
#include "models/recitation/download_rules.h"
#include "utils/settings.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace reciter_folder {

QString root()
{
    const QString chosen = AppSettings().get(QStringLiteral("Recitation/Root")).toString();
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/audio");
}

bool has_file(const QString &folder, const VerseRef &verse)
{
    const QFileInfo info(folder + QLatin1Char('/')
                         + download_rules::file_name(verse.surah, verse.ayah));
    return info.isFile() && info.size() > 0;
}

Tally tally(const QString &folder, const Divisions &divisions)
{
    Tally tally;
    QDirIterator it(folder, {QStringLiteral("*.mp3")}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const std::optional<VerseRef> verse = download_rules::verse_of(it.fileName());
        // A basmalah's name parses too, with ayah 0, so the divisions decide whether the reference
        // is a verse of the text.
        if (!verse || divisions.index_of(*verse) < 0)
            continue;
        const qint64 size = it.fileInfo().size();
        if (size <= 0)
            continue;
        ++tally.verses;
        tally.bytes += size;
    }
    return tally;
}

} // namespace reciter_folder
