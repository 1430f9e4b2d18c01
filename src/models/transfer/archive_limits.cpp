/*
 * Compares byte counts with the caps declared in the header and throws a TransferError when one is
 * exceeded. The import side passes declared sizes to check_entry and check_total, and the export
 * side applies the same two caps through check_export_entry, whose texts also advise the reader.
 * Nothing is remembered between calls, so the caller keeps the running totals.
 */
#include "models/transfer/archive_limits.h"

#include "models/transfer/transfer_error.h"

namespace archive_limits {

namespace {

QString megabytes(qint64 bytes)
{
    // Rounds up, so a size just past a cap does not print as the cap itself: 1024 MB plus one byte
    // gives 1025, where plain division would give 1024.
    return QString::number((bytes + mebibyte - 1) / mebibyte);
}

const QString what_to_do
    = QStringLiteral("Export the other kinds of data one by one, shorten or delete the largest "
                     "notes (or course notes) to export them, and keep a copy of the whole store "
                     "with a backup (nurvelo-cli backup) meanwhile");

} // namespace

void check_entry(const QString &name, qint64 size, qint64 compressed)
{
    // A size equal to the cap passes. In the ratio test below, 10 compressed bytes may declare
    // 1000 (999 / 10 is 99) but not 1001 (1000 / 10 is 100). The test for compressed <= 0 comes
    // before the division, which would otherwise divide by zero, and an empty entry passes with
    // any compressed size.
    if (size > max_entry_size)
        throw TransferError(QStringLiteral("The entry %1 is larger than %2 MB")
                                .arg(name, megabytes(max_entry_size)));
    // A tiny compressed stream that claims a large content is a bomb, whatever it holds.
    // (size - 1) / compressed >= ratio is size > ratio * compressed, without overflow.
    if (size > 0 && (compressed <= 0 || (size - 1) / compressed >= max_ratio))
        throw TransferError(
            QStringLiteral("The entry %1 is compressed more than %2 times, which no export does")
                .arg(name)
                .arg(max_ratio));
}

void check_total(qint64 total)
{
    if (total > max_total_size)
        throw TransferError(QStringLiteral("The archive's entries hold more than %1 MB together")
                                .arg(megabytes(max_total_size)));
}

void check_export_entry(const QString &name, qint64 size, qint64 written)
{
    if (size > max_entry_size)
        throw TransferError(
            QStringLiteral("The entry %1 would hold %2 MB, more than the %3 MB an archive entry "
                           "may hold, so no import could read it. %4.")
                .arg(name, megabytes(size), megabytes(max_entry_size), what_to_do));
    // By now size is at most max_entry_size, so the sum stays far from overflow as long as written
    // is a total that passed this check before.
    if (written + size > max_total_size)
        throw TransferError(
            QStringLiteral("The archive would hold %1 MB, more than the %2 MB an "
                           "import reads, so no import could read it. %3.")
                .arg(megabytes(written + size), megabytes(max_total_size), what_to_do));
}

} // namespace archive_limits
