#pragma once

#include <QString>
#include <QStringList>

// How large an archive of the reader's data may be, for the import that reads one and for the
// export that writes one: an export that passes these checks always imports.
//
// An entry is read whole and parsed whole, so each entry is capped; the caps are tied to what a
// store holds rather than to what a typical store holds. SQLite keeps a text of at most
// 1,000,000,000 bytes in one value, so one note or definition at that size, with the JSON around
// it, fits in max_entry_size; a whole store of that size fits in max_total_size. Past them an
// archive is either a store far beyond any reader's notes or a bomb: a few kilobytes that
// inflate to gigabytes, which the ratio catches before a byte is inflated.
namespace archive_limits {

constexpr qint64 mebibyte = 1024 * 1024;
constexpr qint64 max_entry_size = 1024 * mebibyte;
// All entries that one import reads, together.
constexpr qint64 max_total_size = 2048 * mebibyte;
// An export stores its entries uncompressed; other ZIP tools deflate text four to ten times.
constexpr qint64 max_ratio = 100;

// Throws TransferError when an entry declaring `size` bytes in `compressed` bytes is refused.
void check_entry(const QString &name, qint64 size, qint64 compressed);
// Throws TransferError when the entries together declare more than max_total_size.
void check_total(qint64 total);

// The export's check of an entry of `size` bytes written after entries of `written` bytes:
// throws TransferError saying what is too large and what the reader can do.
void check_export_entry(const QString &name, qint64 size, qint64 written);

} // namespace archive_limits
