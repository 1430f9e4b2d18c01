#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

struct zip;

// Writes a ZIP archive of whole in-memory entries, stored without compression, in the order
// they are added. Nothing reaches the target path before commit(): libzip writes the archive
// into a temporary file beside it and renames that over the target only once every entry is
// written, so a failure (or a writer destroyed without commit) leaves an existing file as it
// was and no partial file behind.
class ZipWriter
{
public:
    // Throws TransferError when the target cannot be opened for writing.
    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // Throws TransferError.
    void add(const QString &name, const QByteArray &data);
    // Writes the archive and moves it into place. Throws TransferError.
    void commit();

private:
    zip *m_archive = nullptr;
    // libzip reads the entries' bytes only at commit, so they are kept until then.
    QVector<QByteArray> m_buffers;
};
