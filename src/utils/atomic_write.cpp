#include "utils/atomic_write.h"

#include <QSaveFile>

std::optional<QString> write_text_file_atomically(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = text.toUtf8();
    // A short write (a full disk, a file size limit) can pass for success in the write call,
    // and commit() would then put a cut-off file in place: the written size must be complete.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const QString error = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("The file was not completely written");
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
