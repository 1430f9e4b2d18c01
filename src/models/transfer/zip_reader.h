#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct zip;

// Reads single entries of a ZIP archive by their exact names, into memory; nothing is ever
// extracted to disk, so names with folders or "../" are only names that no reader asks for.
// Archives from other hands are distrusted: an archive that holds a name twice is refused when
// it is opened, and an entry is refused before it is inflated when its declared sizes fail the
// checks of archive_limits, and while it is read when it turns out larger than it declared.
class ZipReader
{
public:
    // Throws TransferError when the file cannot be read or is not a sound ZIP archive.
    static ZipReader open_file(const QString &path);
    // The same over bytes in memory (which the reader keeps).
    static ZipReader from_bytes(const QByteArray &bytes);

    ~ZipReader();
    ZipReader(ZipReader &&other) noexcept;
    ZipReader &operator=(ZipReader &&other) = delete;
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    bool contains(const QString &name) const;
    // The entry's bytes; nothing when there is no entry of that name. Throws TransferError.
    std::optional<QByteArray> read(const QString &name) const;
    // Checks the declared sizes of the named entries that the archive holds, one by one and
    // together, without inflating anything. Throws TransferError.
    void check_sizes(const QStringList &names) const;

private:
    // The entry's declared size, after the checks of one entry. Throws TransferError.
    qint64 checked_size(const QString &name, qint64 index) const;
    ZipReader(zip *archive, QByteArray bytes);
    void check_names() const;

    zip *m_archive = nullptr;
    QByteArray m_bytes;
};
