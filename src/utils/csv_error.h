#pragma once

#include <QString>

#include <stdexcept>

// Raised for a file that cannot be read as UTF-8 CSV; the text says what is wrong and where.
class CsvError : public std::runtime_error
{
public:
    explicit CsvError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
