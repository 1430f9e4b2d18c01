#pragma once

#include <QString>

#include <stdexcept>

// Raised by the user data store. The text is SQLite's own message (or the file system's), with
// the database file named where the failure concerns opening it.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, const QString &native_code = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_native_code(native_code)
    {
    }
    QString message() const { return m_message; }
    // SQLite's result code as text, when the failure came from SQLite.
    QString native_code() const { return m_native_code; }

private:
    QString m_message;
    QString m_native_code;
};
