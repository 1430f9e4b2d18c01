#pragma once

#include <QString>

#include <stdexcept>

// Raised for a file that cannot be read as UTF-8 CSV; the text says what is wrong and where,
// and the problem, line and byte are kept apart for windows that say it in their own words.
class CsvError : public std::runtime_error
{
public:
    enum class Problem { Other, InvalidUtf8, Nul };

    explicit CsvError(const QString &message, Problem problem = Problem::Other, int line = 0,
                      qint64 byte = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_problem(problem)
        , m_line(line)
        , m_byte(byte)
    {
    }
    QString message() const { return m_message; }
    Problem problem() const { return m_problem; }
    // 1-based; 0 when the problem has no place.
    int line() const { return m_line; }
    qint64 byte() const { return m_byte; }

private:
    QString m_message;
    Problem m_problem;
    int m_line;
    qint64 m_byte;
};
