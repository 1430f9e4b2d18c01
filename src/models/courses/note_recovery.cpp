#include "models/courses/note_recovery.h"

#include "utils/atomic_write.h"

#include <QDir>
#include <QFileInfo>

QString note_key(const QModelIndex &index)
{
    return QString::number(qHash(index));
}

QString auto_save_file_name(const QString &key, const QDateTime &when)
{
    return QStringLiteral("note_recovery_") + key + QLatin1Char('_')
        + when.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".txt");
}

QString saved_note_file_name(qint64 seconds_since_epoch)
{
    return QStringLiteral("note_recovery_%1.txt").arg(seconds_since_epoch);
}

QString auto_save_text(const QDateTime &when, const QString &note)
{
    return QStringLiteral("# Auto-saved at ") + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QLatin1Char('\n') + note;
}

std::optional<QString> find_recovery_file(const QString &folder, const QString &key)
{
    const QString prefix = QStringLiteral("note_recovery_") + key + QLatin1Char('_');
    const QFileInfoList files = QDir(folder).entryInfoList({prefix + QStringLiteral("*.txt")},
                                                           QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &file : files) {
        // The wildcard is case-insensitive on some systems; the name must match exactly.
        if (file.fileName().startsWith(prefix) && file.fileName().endsWith(QLatin1String(".txt")))
            return file.absoluteFilePath();
    }
    return std::nullopt;
}

std::optional<QString> write_recovery_file(const QString &path, const QString &text)
{
    return write_text_file_atomically(path, text);
}
