/*
 * Keeps unsaved work as JSON files and reads it back. The kind and key alone decide the file name,
 * so writing the same piece of work again replaces its earlier file. Reading finds the files by
 * the shared prefix and takes the fields from the JSON, never from the name, since a hashed part
 * of a name cannot be turned back.
 */
#include "models/unsaved_recovery.h"

#include "utils/atomic_write.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>

namespace {

// Used for both writing and finding files; after a change, files under the old prefix are no
// longer listed.
const QString kPrefix = QStringLiteral("unsaved_");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Keys are made of ids and verse numbers; anything else is hashed so that no key can leave
// the folder or clash with the separators.
QString safe_part(const QString &text)
{
    // "2-5" passes as it is, while "A/b" is hashed for its capital and slash. With at most 64
    // characters a part, a name stays within 8 + 64 + 1 + 64 + 5 = 142.
    const bool safe = !text.isEmpty() && text.size() <= 64
        && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                   || c == QLatin1Char('-') || c == QLatin1Char('_');
           });
    if (safe)
        return text;
    return QStringLiteral("h")
        + QString::fromLatin1(
               QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

QString recovered_work_file_name(const QString &kind, const QString &key)
{
    return kPrefix + safe_part(kind) + QLatin1Char('_') + safe_part(key) + QStringLiteral(".json");
}

std::optional<QString> write_recovered_work(const QString &folder, const RecoveredWork &work,
                                            const QDateTime &when)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder %1").arg(folder);
    // These names must match those in read_recovered_work. The time comes from `when`;
    // work.saved_at and work.path are not stored.
    const QJsonObject object{{QStringLiteral("kind"), work.kind},
                             {QStringLiteral("key"), work.key},
                             {QStringLiteral("label"), work.label},
                             {QStringLiteral("text"), work.text},
                             {QStringLiteral("data"), work.data},
                             {QStringLiteral("saved_at"), when.toString(kTimeFormat)}};
    return write_text_file_atomically(
        QDir(folder).filePath(recovered_work_file_name(work.kind, work.key)),
        QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

QVector<RecoveredWork> read_recovered_work(const QString &folder)
{
    // QDir::Time alone puts the newest first, hence Reversed. The order follows the files'
    // modification times, not saved_at.
    QFileInfoList files = QDir(folder).entryInfoList({kPrefix + QStringLiteral("*.json")},
                                                     QDir::Files, QDir::Time | QDir::Reversed);
    QVector<RecoveredWork> found;
    for (const QFileInfo &info : qAsConst(files)) {
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Malformed JSON gives an empty object, so the kind is empty and the file is skipped
        // below.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        RecoveredWork work;
        work.kind = object.value(QStringLiteral("kind")).toString();
        work.key = object.value(QStringLiteral("key")).toString();
        if (work.kind.isEmpty())
            continue;
        work.label = object.value(QStringLiteral("label")).toString();
        work.text = object.value(QStringLiteral("text")).toString();
        work.data = object.value(QStringLiteral("data")).toObject();
        work.saved_at = object.value(QStringLiteral("saved_at")).toString();
        work.path = info.absoluteFilePath();
        found << work;
    }
    return found;
}
