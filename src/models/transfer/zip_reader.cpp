/*
 * Opens a ZIP archive through libzip, from a path or from bytes, and hands out its entries as byte
 * arrays. Both ways of opening build a ZipReader that owns the libzip handle and run check_names
 * on it before the caller gets it. A read looks up the name, puts the declared sizes through
 * checked_size, and then inflates while counting the bytes against the declared size. A failure to
 * open or read is thrown as TransferError.
 */
#include "models/transfer/zip_reader.h"

#include "models/transfer/archive_limits.h"
#include "models/transfer/transfer_error.h"

#include <QFile>
#include <QSet>

#include <zip.h>

namespace {

QString error_text(zip_error_t *error)
{
    // libzip's own texts ("Not a zip archive", "Premature end of file" ...).
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString open_error(zip_error_t *error)
{
    // Doubled names get a text of their own, as they are a reason to refuse an archive that is
    // otherwise readable.
    if (zip_error_code_zip(error) == ZIP_ER_EXISTS)
        return QStringLiteral("The archive holds an entry name more than once");
    return QStringLiteral("Not a readable ZIP archive (%1)").arg(error_text(error));
}

} // namespace

// Takes ownership of the handle, which may be null: from_bytes builds the reader first and opens
// the archive afterwards.
ZipReader::ZipReader(zip *archive, QByteArray bytes) : m_archive(archive), m_bytes(std::move(bytes))
{
}

ZipReader::~ZipReader()
{
    // Closes the archive without writing anything. This body runs before m_bytes is destroyed, so
    // a buffer that libzip still points to outlives the handle.
    if (m_archive)
        zip_discard(m_archive);
}

ZipReader::ZipReader(ZipReader &&other) noexcept
    : m_archive(other.m_archive), m_bytes(std::move(other.m_bytes))
{
    // Without this both readers would discard the same handle. Moving m_bytes hands over its heap
    // buffer without relocating it, so libzip's pointer into it stays valid.
    other.m_archive = nullptr;
}

ZipReader ZipReader::open_file(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw TransferError(QStringLiteral("The file %1 does not exist").arg(path));
    if (file.size() == 0) {
        // libzip takes an empty file for an empty archive; it is no archive at all.
        throw TransferError(QStringLiteral("Not a ZIP archive: the file is empty"));
    }
    int code = 0;
    // Consistency checks make libzip refuse doubled names and headers that disagree with the
    // central directory.
    zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // The text is copied before zip_error_fini, which releases what the error holds. zip_open
        // reports a bare code, hence the error built from it above.
        const QString text = open_error(&error);
        zip_error_fini(&error);
        throw TransferError(text);
    }
    // The reader owns the handle before the names are checked, so a throw from check_names still
    // closes the archive.
    ZipReader reader(archive, {});
    reader.check_names();
    return reader;
}

ZipReader ZipReader::from_bytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        throw TransferError(QStringLiteral("Not a ZIP archive: the file is empty"));
    zip_error_t error;
    zip_error_init(&error);
    // The source points into the reader's own copy of the bytes, which lives as long as it.
    ZipReader reader(nullptr, bytes);
    // The 0 tells libzip not to free the buffer, which belongs to m_bytes. m_bytes must not be
    // changed while the archive is open, or the pointer would dangle.
    zip_source_t *source = zip_source_buffer_create(reader.m_bytes.constData(),
                                                    zip_uint64_t(reader.m_bytes.size()), 0, &error);
    if (!source) {
        const QString text = error_text(&error);
        zip_error_fini(&error);
        throw TransferError(text);
    }
    reader.m_archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!reader.m_archive) {
        // A failed open leaves the source with the caller, so it is freed here; after a successful
        // open the archive owns it and frees it when discarded.
        zip_source_free(source);
        const QString text = open_error(&error);
        zip_error_fini(&error);
        throw TransferError(text);
    }
    zip_error_fini(&error);
    reader.check_names();
    return reader;
}

void ZipReader::check_names() const
{
    // libzip refuses doubled names itself under its consistency checks; this keeps the rule
    // whatever the library version does.
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    QSet<QByteArray> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        // Raw names are compared byte for byte, as in the lookups by name, so two entries that a
        // lookup could not tell apart count as doubled.
        const char *name = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name)
            continue;
        const QByteArray key(name);
        if (names.contains(key))
            throw TransferError(QStringLiteral("The archive holds the entry %1 more than once")
                                    .arg(QString::fromUtf8(key)));
        names.insert(key);
    }
}

bool ZipReader::contains(const QString &name) const
{
    // The whole stored path must match, including case and folders, since no flag relaxes the
    // comparison. A name that is not found gives -1.
    return zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_ENC_RAW) >= 0;
}

qint64 ZipReader::checked_size(const QString &name, qint64 index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) != 0)
        throw TransferError(QStringLiteral("Cannot read the entry %1: %2")
                                .arg(name, error_text(zip_get_error(m_archive))));
    // libzip marks which fields of stat it filled in; a size without its bit must not be used in
    // the checks below.
    if (!(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
        throw TransferError(QStringLiteral("The entry %1 does not declare its size").arg(name));
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw TransferError(QStringLiteral("The entry %1 is encrypted").arg(name));
    // Clamped so that the sizes stay far from overflow; anything past the cap is refused.
    const zip_uint64_t cap = zip_uint64_t(archive_limits::max_total_size) + 1;
    // A declared size of 2^64 - 1 would turn negative as a qint64 and slip under the cap; clamped,
    // it becomes 2048 MB plus one byte and check_entry refuses it. What is returned is therefore
    // at most max_entry_size.
    const qint64 declared = qint64(qMin<zip_uint64_t>(stat.size, cap));
    archive_limits::check_entry(name, declared, qint64(qMin<zip_uint64_t>(stat.comp_size, cap)));
    return declared;
}

void ZipReader::check_sizes(const QStringList &names) const
{
    qint64 total = 0;
    for (const QString &name : names) {
        const zip_int64_t index
            = zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_ENC_RAW);
        // Names that the archive lacks add nothing. Each size added has passed the check of a
        // single entry, so the sum grows by at most 1024 MB per name.
        if (index >= 0)
            total += checked_size(name, index);
    }
    archive_limits::check_total(total);
}

std::optional<QByteArray> ZipReader::read(const QString &name) const
{
    const zip_int64_t index = zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_ENC_RAW);
    if (index < 0)
        return std::nullopt;
    // Repeats the check even if check_sizes ran before, so that no entry is opened or given memory
    // on an unchecked size.
    const qint64 declared = checked_size(name, index);

    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file)
        throw TransferError(QStringLiteral("Cannot read the entry %1: %2")
                                .arg(name, error_text(zip_get_error(m_archive))));
    // The checked size is at most 2^30, which fits in an int. The bytes start out unset, which is
    // why data is returned only once filled equals declared.
    QByteArray data(int(declared), Qt::Uninitialized);
    qint64 filled = 0;
    char spill[1];
    QString failure;
    for (;;) {
        // Reading one byte past the declared size shows a content that does not end there.
        char *to = filled < declared ? data.data() + filled : spill;
        // With 5 bytes declared, the rooms are 5, then what is left after a short read, then 1 for
        // the spill byte. An entry declared empty starts with the spill byte at once.
        const zip_uint64_t room = filled < declared ? zip_uint64_t(declared - filled) : 1;
        const zip_int64_t got = zip_fread(file, to, room);
        if (got < 0) {
            // Kept in a string rather than thrown, so that the loop ends at zip_fclose. The text
            // must be taken now, while the file that holds the error is open.
            failure = QStringLiteral("Cannot read the entry %1: %2")
                          .arg(name, error_text(zip_file_get_error(file)));
            break;
        }
        if (got == 0)
            break;
        // filled has reached declared, so the byte just read went into spill and the content runs
        // past its declared end.
        if (filled >= declared) {
            failure = QStringLiteral("The entry %1 is larger than it declares").arg(name);
            break;
        }
        filled += got;
    }
    zip_fclose(file);
    if (!failure.isEmpty())
        throw TransferError(failure);
    // The loop also ends without a failure when the content stops early; without this test the
    // unset tail of data would be returned as content.
    if (filled != declared)
        throw TransferError(QStringLiteral("The entry %1 is shorter than it declares").arg(name));
    return data;
}
