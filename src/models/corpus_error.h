#pragma once

#include <QString>

#include <stdexcept>

// Raised when the corpus files cannot be read; the text is the one shown to the user.
class CorpusError : public std::runtime_error
{
public:
    explicit CorpusError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
