/*
 * Builds a ZIP archive through libzip from byte arrays in memory. The constructor opens the
 * target, add() registers entries and keeps their bytes, and commit() writes the archive and must
 * come last, since it gives up the handle. A writer destroyed before a successful commit()
 * discards its work.
 */
#include "models/transfer/zip_writer.h"

#include "models/transfer/transfer_error.h"

#include <QFile>

#include <zip.h>

namespace {

QString error_text(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace

ZipWriter::ZipWriter(const QString &path)
{
    int code = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = error_text(&error);
        zip_error_fini(&error);
        throw TransferError(QStringLiteral("Cannot write %1: %2").arg(path, text));
    }
}

ZipWriter::~ZipWriter()
{
    if (m_archive)
        zip_discard(m_archive);
}

void ZipWriter::add(const QString &name, const QByteArray &data)
{
    // The source points at the kept array's bytes. When the vector grows, the array objects move
    // but their bytes stay where they are.
    m_buffers.append(data);
    const QByteArray &kept = m_buffers.last();
    zip_source_t *source
        = zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!source)
        throw TransferError(error_text(zip_get_error(m_archive)));
    // Adding a name again replaces the earlier entry instead of doubling it.
    const zip_int64_t index = zip_file_add(m_archive, name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The archive owns the source only once the entry is added.
        zip_source_free(source);
        throw TransferError(error_text(zip_get_error(m_archive)));
    }
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_STORE, 0) != 0)
        throw TransferError(error_text(zip_get_error(m_archive)));
}

void ZipWriter::commit()
{
    if (zip_close(m_archive) != 0)
        throw TransferError(error_text(zip_get_error(m_archive)));
    // A successful zip_close has freed the handle, so the destructor must not see it. After a
    // failure it stays set and the destructor discards it.
    m_archive = nullptr;
    m_buffers.clear();
}
