/*
 * Parses the tab-separated table of reciters and keeps the built-in one for lookups by folder
 * name. Parsing is strict: the first bad row throws and no partial list is returned. The built-in
 * table goes through the same parser as any other text, on first use.
 */
#include "models/recitation/reciters.h"

#include "models/corpus_error.h"

#include <QSet>

#include <algorithm>

extern const char kShippedRecitersTable[];

namespace reciters {

QVector<Reciter> parse(const QByteArray &text, const QString &name)
{
    QVector<Reciter> list;
    QSet<QString> folders;
    const QList<QByteArray> lines = text.split('\n');
    // The index counts skipped lines as well, so i + 1 is the line number an editor shows.
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // It throws, so the checks below need no return after it and later code can rely on what
        // they have established.
        const auto fail = [&](const QString &why) {
            throw CorpusError(QStringLiteral("%1, line %2: %3").arg(name).arg(i + 1).arg(why));
        };
        // Empty fields between tabs are kept, so a blank name still makes five fields and is
        // reported by the name check, not as a wrong count.
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 5)
            fail(
                QStringLiteral("expected 5 fields separated by tabs, found %1").arg(fields.size()));
        Reciter reciter;
        reciter.folder = fields.at(0).trimmed();
        reciter.name_ar = fields.at(1).trimmed();
        reciter.name_en = fields.at(2).trimmed();
        reciter.style = fields.at(3).trimmed();
        bool number = false;
        reciter.kbps = fields.at(4).trimmed().toInt(&number);
        // The folder becomes a path and a part of an address: nothing that could leave either.
        static const QString allowed
            = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.");
        // Dots are allowed inside a name but not in front, which rules out "." and "..";
        // separators are not in the allowed set at all.
        if (reciter.folder.isEmpty() || reciter.folder.startsWith(QLatin1Char('.'))
            || !std::all_of(reciter.folder.begin(), reciter.folder.end(),
                            [](QChar c) { return allowed.contains(c); }))
            fail(QStringLiteral("\"%1\" is not a folder name").arg(reciter.folder));
        if (reciter.name_ar.isEmpty() || reciter.name_en.isEmpty())
            fail(QStringLiteral("a name is empty"));
        if (reciter.style != QStringLiteral("murattal")
            && reciter.style != QStringLiteral("mujawwad")
            && reciter.style != QStringLiteral("muallim"))
            fail(QStringLiteral("the style must be murattal, mujawwad or muallim, not \"%1\"")
                     .arg(reciter.style));
        if (!number || reciter.kbps <= 0)
            fail(QStringLiteral("the bitrate must be a positive number"));
        if (folders.contains(reciter.folder))
            fail(QStringLiteral("%1 is listed twice").arg(reciter.folder));
        folders.insert(reciter.folder);
        list << reciter;
    }
    return list;
}

const QVector<Reciter> &shipped()
{
    // Parsed once, on the first call. If the parser throws, the table stays uninitialised and the
    // next call tries again.
    static const QVector<Reciter> table
        = parse(QByteArray(kShippedRecitersTable), QStringLiteral("reciters.tsv"));
    return table;
}

const Reciter *find(const QString &folder)
{
    for (const Reciter &reciter : shipped()) {
        // The pointer refers to an element of the static table, so callers do not own it and it
        // stays valid while the program runs.
        if (reciter.folder == folder)
            return &reciter;
    }
    return nullptr;
}

} // namespace reciters
