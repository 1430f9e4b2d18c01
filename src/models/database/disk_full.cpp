/*
 * Tells a full disk apart from other store failures and supplies the sentences shown for a write
 * that failed. store_error_detail makes the choice: the caller's words for a full disk, the
 * exception's own text, read as UTF-8, for the rest.
 */
#include "models/database/disk_full.h"

#include "models/database/db_error.h"

bool is_disk_full(const std::exception &error)
{
    // Casting the pointer gives null for an exception of another type, which then counts as not
    // full.
    const auto *store = dynamic_cast<const DbError *>(&error);
    // SQLite's result code for a write that found no room.
    return store && store->native_code() == QLatin1String("13");
}

QString disk_full_text(const QString &what)
{
    return QStringLiteral("The disk is full: nothing of the %1 was stored.").arg(what);
}

QString disk_full_text_arabic()
{
    return QStringLiteral("القرص ممتلئ: لم يُحفظ شيء، وما كتبته باقٍ على الشاشة.");
}

QString store_error_detail(const std::exception &error, const QString &disk_full_words)
{
    return is_disk_full(error) ? disk_full_words : QString::fromUtf8(error.what());
}

QString store_held_text()
{
    return QStringLiteral("another program holds the data file (database is locked): try again "
                          "once it has let go of it");
}

QString store_read_only_text()
{
    return QStringLiteral("the data file is read-only: nothing can be saved");
}
