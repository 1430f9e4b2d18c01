/*
 * Names, writes, reads and clears out the recovery files of notes being edited. note_identity
 * derives a stable name part from the entry, recovery_file_name joins it with the course id, and
 * the reader rebuilds the same name to find the file again. auto_save_text and read_recovery_file
 * share one header format, so a change to one needs the same change in the other.
 */
#include "models/courses/note_recovery.h"

#include "models/courses/course_entry.h"
#include "utils/atomic_write.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QUuid>

namespace {

// Shared by file naming and cleanup; files under a different prefix would not be found by
// remove_old_recovery_files.
const QString kPrefix = QStringLiteral("note_");
const QString kHeader = QStringLiteral("# Auto-saved at ");

// Only characters that are safe in a file name on every system pass; anything else is hashed.
bool is_safe_identity(const QString &text)
{
    if (text.isEmpty() || text.size() > 64)
        return false;
    for (const QChar c : text) {
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-')))
            return false;
    }
    return true;
}

QString hashed(const QString &text)
{
    // The first 16 hex digits of the SHA-1 keep the name short and within the characters
    // is_safe_identity accepts.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

QString recovery_folder_of(const QString &data_folder)
{
    return QDir(data_folder).filePath(QStringLiteral("recovery"));
}

QString new_note_id()
{
    // Without braces the id holds only hex digits and hyphens in 36 characters, so it passes
    // is_safe_identity and appears in the file name unchanged.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString note_identity(const QJsonValue &entry)
{
    if (!is_note_entry(entry))
        return {};
    const QJsonObject user_data = entry.toObject().value(QStringLiteral("user_data")).toObject();
    const QString id = course_string(user_data.value(QStringLiteral("note_id")));
    // An id such as "ab/c" becomes "h" and 16 hex digits; the letter tells it from the "t" of a
    // hashed timestamp.
    if (!id.isEmpty())
        return is_safe_identity(id) ? id : QStringLiteral("h") + hashed(id);
    // An older note: its timestamp was set once, when the note was added.
    return QStringLiteral("t")
        + hashed(course_string(user_data.value(QStringLiteral("timestamp"))));
}

QString recovery_file_name(qint64 course_id, const QString &identity)
{
    // Course 12 with identity "abc" gives "note_12_abc.txt".
    return kPrefix + QString::number(course_id) + QLatin1Char('_') + identity
        + QStringLiteral(".txt");
}

QString auto_save_text(const QDateTime &when, const QString &note)
{
    return kHeader + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\n')
        + note;
}

std::optional<RecoveredNote> read_recovery_file(const QString &folder, qint64 course_id,
                                                const QString &identity)
{
    const QString path = QDir(folder).absoluteFilePath(recovery_file_name(course_id, identity));
    QFile file(path);
    // A missing file is the normal case of a note with nothing to recover, and is not told apart
    // from one that cannot be opened.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    RecoveredNote found{path, {}, {}};
    // Only the first line is taken off, so a note that itself contains such a header keeps it. A
    // file without the header is returned whole, with saved_at empty.
    if (text.startsWith(kHeader)) {
        const int end = text.indexOf(QLatin1Char('\n'));
        found.saved_at = text.mid(kHeader.size(), (end < 0 ? text.size() : end) - kHeader.size());
        // A header with no line feed after it means an empty note.
        text = end < 0 ? QString() : text.mid(end + 1);
    }
    found.text = text;
    return found;
}

std::optional<QString> write_recovery_file(const QString &path, const QString &text)
{
    return write_text_file_atomically(path, text);
}

int remove_old_recovery_files(const QString &folder, const QDateTime &now, int days)
{
    int removed = 0;
    const QFileInfoList files
        = QDir(folder).entryInfoList({kPrefix + QStringLiteral("*.txt")}, QDir::Files);
    for (const QFileInfo &file : files) {
        // The comparison is strict: with 30 days, a file written exactly 30 days before now stays.
        // A file that cannot be deleted is not counted.
        if (file.lastModified().addDays(days) < now && QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}
