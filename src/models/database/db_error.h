#pragma once

#include <QString>

#include <stdexcept>

// Raised by the user data store. The text is SQLite's own message (or the file system's), with
// the database file named where the failure concerns opening it.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, const QString &native_code = {}, bool damaged = false)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_native_code(native_code)
        , m_damaged(damaged)
    {
    }
    QString message() const { return m_message; }
    // SQLite's result code as text, when the failure came from SQLite.
    QString native_code() const { return m_native_code; }
    // The file failed its check when it was opened: its pages are damaged, or it is not a
    // store the program can use (another program's tables, a schema that cannot be completed,
    // an empty file with backups beside it). Only such a store can be set aside and replaced by
    // a backup; other failures (a locked file, a folder that cannot be written) go away
    // without that.
    bool damaged() const { return m_damaged; }

private:
    QString m_message;
    QString m_native_code;
    bool m_damaged = false;
};
