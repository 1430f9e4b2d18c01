/*
 * Holds the rules that tie each transfer kind to its key, its button label, the single kinds it
 * covers and its file name, and formats local times. The key is the base: from_key() searches
 * all_kinds() by it, and default_file_name() puts it in the name. The functions change no state
 * beyond a constant list built once.
 */
#include "models/transfer/transfer_kind.h"

#include <QVector>

#include <chrono>

namespace transfer_kind {

QString key(TransferKind kind)
{
    switch (kind) {
    case TransferKind::Courses:
        return QStringLiteral("courses");
    case TransferKind::Notes:
        return QStringLiteral("notes");
    case TransferKind::Bookmarks:
        return QStringLiteral("bookmarks");
    case TransferKind::Pinned:
        return QStringLiteral("pinned");
    case TransferKind::All:
        break;
    }
    return QStringLiteral("all");
}

std::optional<TransferKind> from_key(const QString &text)
{
    // This inverts key() by trying each kind, so a new kind must also enter all_kinds() to be
    // recognized. The match is case-sensitive: "Notes" gives nullopt.
    for (TransferKind kind : all_kinds()) {
        if (key(kind) == text)
            return kind;
    }
    return std::nullopt;
}

const char *button_text(TransferKind kind)
{
    switch (kind) {
    case TransferKind::Courses:
        return "Courses";
    case TransferKind::Notes:
        return "Notes";
    case TransferKind::Bookmarks:
        return "Bookmarks";
    case TransferKind::Pinned:
        return "Pinned Verses";
    case TransferKind::All:
        break;
    }
    return "Full Backup";
}

const QVector<TransferKind> &all_kinds()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QVector<TransferKind> kinds{TransferKind::Courses, TransferKind::Notes,
                                             TransferKind::Bookmarks, TransferKind::Pinned,
                                             TransferKind::All};
    return kinds;
}

QVector<TransferKind> covered(TransferKind kind)
{
    // The result never contains All, so a loop over it meets single kinds only.
    if (kind == TransferKind::All)
        return {TransferKind::Courses, TransferKind::Notes, TransferKind::Bookmarks,
                TransferKind::Pinned};
    return {kind};
}

bool covers(TransferKind kind, TransferKind single)
{
    return kind == TransferKind::All || kind == single;
}

QString default_file_name(TransferKind kind, const QDateTime &local_time)
{
    // Notes at 09:05 on 1 March 2024 give "QuranData_notes_20240301_0905.zip".
    return QStringLiteral("QuranData_%1_%2.zip")
        .arg(key(kind), local_time.toString(QStringLiteral("yyyyMMdd_HHmm")));
}

QString iso_time(const QDateTime &local_time, int microsecond)
{
    QString text = local_time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // The number is padded to six digits, as 250 must read ".000250" and not ".250".
    if (microsecond != 0)
        text += QStringLiteral(".%1").arg(microsecond, 6, 10, QLatin1Char('0'));
    return text;
}

QString iso_time_now()
{
    // QDateTime keeps milliseconds only; the clock gives the microseconds.
    const qint64 micro = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    // Second and fraction come from one clock reading, so they cannot disagree: 1700000000250000
    // splits into 1700000000 and 250000.
    const qint64 seconds = micro / 1000000;
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
    return iso_time(local, int(micro - seconds * 1000000));
}

} // namespace transfer_kind
