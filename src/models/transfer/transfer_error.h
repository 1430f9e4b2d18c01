#pragma once

#include <QString>

#include <stdexcept>

// Raised by the archive writer and reader and by the transfer steps; the text is what follows
// "Export failed: " or "Import failed: " in the progress log.
class TransferError : public std::runtime_error
{
public:
    explicit TransferError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
