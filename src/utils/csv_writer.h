#pragma once

#include <QByteArray>
#include <QStringList>

// Writes CSV rows as UTF-8 (no byte-order mark) with CRLF row ends, quoting a field only when
// it holds a comma, a double quote or a line break; quotes inside are doubled.
class CsvWriter
{
public:
    CsvWriter &add_row(const QStringList &fields);
    const QByteArray &data() const { return m_out; }

    static QByteArray field(const QString &text);

private:
    QByteArray m_out;
};
