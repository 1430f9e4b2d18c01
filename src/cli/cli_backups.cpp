/*
 * Prints the results of StoreBackups as text or JSON for a script. The three commands resolve the
 * data folder first; backup and restore then take the write lock before they touch the store,
 * while list only reads and takes none. Failures are left to the exceptions of the calls made
 * here.
 */
#include "cli/cli_backups.h"

#include "cli/cli_args.h"
#include "cli/cli_write_lock.h"
#include "models/database/db_manager.h"
#include "models/database/store_backups.h"
#include "utils/json_writer.h"

#include <QDir>
#include <QFileInfo>

namespace cli_backups {

namespace {

// Keeps an unknown count apart from a real 0, which prints as "0".
QString count_text(const std::optional<int> &count)
{
    return count ? QString::number(*count) : QStringLiteral("-");
}

// Writes the key even for an unknown count, with null as its value, so a reader of the JSON finds
// the same count members in all entries.
void count_member(JsonWriter &json, const QString &name, const std::optional<int> &count)
{
    json.key(name);
    if (count)
        json.value(*count);
    else
        json.null();
}

} // namespace

QByteArray backup(const QString &data_folder)
{
    const QString folder = cli_args::data_folder_or_default(data_folder);
    // The window makes its own backups, and rotates the same folder.
    const CliWriteLock lock(folder);
    // Made after the lock, which lives until the function returns and so covers the whole backup.
    StoreBackups backups(folder);
    return (QDir::toNativeSeparators(backups.make_backup()) + QLatin1Char('\n')).toUtf8();
}

QByteArray list(const QString &data_folder, bool json)
{
    const StoreBackupInfos infos
        = StoreBackups(cli_args::data_folder_or_default(data_folder)).list();
    if (json) {
        JsonWriter writer;
        writer.begin_array();
        for (const StoreBackupInfo &info : infos) {
            writer.begin_object()
                .member(QStringLiteral("path"), QDir::toNativeSeparators(info.path))
                .member(QStringLiteral("time"), info.time.toString(Qt::ISODate))
                .member(QStringLiteral("size"), info.size);
            count_member(writer, QStringLiteral("notes"), info.notes);
            count_member(writer, QStringLiteral("courses"), info.courses);
            count_member(writer, QStringLiteral("bookmarks"), info.bookmarks);
            count_member(writer, QStringLiteral("words"), info.words);
            // The error member is present only for a file that has an error, so a reader has to
            // test for it.
            if (!info.error.isEmpty())
                writer.member(QStringLiteral("error"), info.error);
            writer.end_object();
        }
        writer.end_array();
        return writer.data() + '\n';
    }
    QString out;
    for (const StoreBackupInfo &info : infos) {
        // The order of the fields is what scripts rely on when they split at tabs: the path is the
        // seventh field, and an error, when there is one, the eighth.
        QStringList fields{info.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           QString::number(info.size),
                           count_text(info.notes),
                           count_text(info.courses),
                           count_text(info.bookmarks),
                           count_text(info.words),
                           QDir::toNativeSeparators(info.path)};
        if (!info.error.isEmpty())
            fields.append(info.error);
        out += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

QByteArray restore(const QString &data_folder, const QString &file)
{
    const QString folder = cli_args::data_folder_or_default(data_folder);
    // Taken before the restore and held until the message is built, so the store is not replaced
    // while another holder of the lock is at work.
    const CliWriteLock lock(folder);
    StoreBackups backups(folder);
    // A relative path is resolved against the current directory here, while the message below
    // shows the path as it was typed.
    const QString saved = backups.restore(QFileInfo(file).absoluteFilePath());
    QString out
        = QStringLiteral("Restored %1 into %2\n")
              .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(backups.store_path()));
    // An empty path means that no copy of a replaced store was saved, so the second line is left
    // out.
    if (!saved.isEmpty())
        out += QStringLiteral("The replaced store was saved as %1\n")
                   .arg(QDir::toNativeSeparators(saved));
    return out.toUtf8();
}

} // namespace cli_backups
