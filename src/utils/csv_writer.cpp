#include "utils/csv_writer.h"

QByteArray CsvWriter::field(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const bool needs_quotes
        = utf8.contains(',') || utf8.contains('"') || utf8.contains('\n') || utf8.contains('\r');
    if (!needs_quotes) {
        return utf8;
    }
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
    return out;
}

CsvWriter &CsvWriter::add_row(const QStringList &fields)
{
    if (fields.size() == 1 && fields.first().isEmpty()) {
        // A lone empty field is quoted so that the row does not read back as an empty line.
        m_out += "\"\"";
    } else {
        for (int i = 0; i < fields.size(); ++i) {
            if (i > 0) {
                m_out += ',';
            }
            m_out += field(fields.at(i));
        }
    }
    m_out += "\r\n";
    return *this;
}
