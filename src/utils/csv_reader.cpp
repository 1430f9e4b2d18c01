#include "utils/csv_reader.h"

#include "utils/csv_error.h"
#include "utils/utf8.h"

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

} // namespace

CsvReader::CsvReader(RowSink sink) : m_sink(std::move(sink))
{
    m_field.reserve(256);
}

QVector<QStringList> CsvReader::parse(const QByteArray &utf8)
{
    QVector<QStringList> rows;
    CsvReader reader([&rows](QStringList &row) { rows.append(std::move(row)); });
    reader.feed(utf8);
    reader.finish();
    return rows;
}

void CsvReader::feed(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    // The first bytes wait while they could still be a byte-order mark, which is no part of the
    // first field.
    while (!m_head_done && size > 0) {
        m_head.append(char(*p++));
        --size;
        if (!kByteOrderMark.startsWith(m_head)) {
            m_head_done = true;
            take(reinterpret_cast<const unsigned char *>(m_head.constData()), m_head.size());
        } else if (m_head.size() == kByteOrderMark.size()) {
            m_head_done = true;
        }
    }
    take(p, size);
}

void CsvReader::finish()
{
    if (!m_head_done) {
        m_head_done = true;
        take(reinterpret_cast<const unsigned char *>(m_head.constData()), m_head.size());
    }
    if (m_utf8_needed > 0)
        utf8_error(m_utf8_offset, m_utf8_line);
    switch (m_state) {
    case State::StartRecord:
    case State::AfterCr:
        break;
    case State::StartField: // "a," at the end: the row ends with an empty field
    case State::InField:
    case State::InQuoted: // a quote never closed: the field runs to the end
    case State::QuoteInQuoted:
        end_field();
        end_row();
        break;
    }
    m_state = State::StartRecord;
}

void CsvReader::utf8_error(qint64 offset, int line) const
{
    throw CsvError(QStringLiteral("The file is not valid UTF-8 text (line %1, byte %2)")
                       .arg(line)
                       .arg(offset + 1),
                   CsvError::Problem::InvalidUtf8, line, offset + 1);
}

void CsvReader::check_utf8(unsigned char c)
{
    if (m_utf8_needed == 0) {
        if (c >= 0xC2 && c <= 0xDF) {
            m_utf8_needed = 1, m_utf8_min = 0x80, m_utf8_value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            m_utf8_needed = 2, m_utf8_min = 0x800, m_utf8_value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            m_utf8_needed = 3, m_utf8_min = 0x10000, m_utf8_value = c & 0x07;
        } else {
            utf8_error(m_offset, m_line); // a stray continuation byte or a byte never used
        }
        m_utf8_offset = m_offset;
        m_utf8_line = m_line;
        return;
    }
    if ((c & 0xC0) != 0x80)
        utf8_error(m_utf8_offset, m_utf8_line);
    m_utf8_value = (m_utf8_value << 6) | (c & 0x3F);
    if (--m_utf8_needed == 0) {
        const char32_t v = m_utf8_value;
        if (v < m_utf8_min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            utf8_error(m_utf8_offset, m_utf8_line); // overlong, too large, or a surrogate
    }
}

void CsvReader::end_field()
{
    // The bytes were checked on the way in, so the decoding cannot fail. Not QString::fromUtf8:
    // it takes a U+FEFF at the start of each field for a byte-order mark and drops it.
    QString text;
    utf8::decode(m_field.data(), qsizetype(m_field.size()), text);
    m_row.append(std::move(text));
    m_field.clear();
}

void CsvReader::end_row()
{
    ++m_rows;
    m_sink(m_row);
    m_row.clear();
}

// The states and their moves follow Python's csv reader (default dialect, not strict).
void CsvReader::take(const unsigned char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (c == 0) {
            throw CsvError(QStringLiteral("The file is not CSV text: line %1 holds a NUL character")
                               .arg(m_line),
                           CsvError::Problem::Nul, m_line, m_offset + i + 1);
        }
        if (c >= 0x80 || m_utf8_needed > 0)
            check_utf8(c);

        const bool line_break = c == '\n' || c == '\r';
        switch (m_state) {
        case State::AfterCr:
            m_state = State::StartRecord;
            if (c == '\n')
                break; // the LF of a CRLF
            [[fallthrough]];
        case State::StartRecord:
            if (line_break) {
                end_row(); // an empty line: a row without fields
                m_state = c == '\r' ? State::AfterCr : State::StartRecord;
                break;
            }
            m_state = State::StartField;
            [[fallthrough]];
        case State::StartField:
            if (line_break) {
                end_field();
                end_row();
                m_state = c == '\r' ? State::AfterCr : State::StartRecord;
            } else if (c == '"') {
                m_state = State::InQuoted;
            } else if (c == ',') {
                end_field();
            } else {
                m_field.push_back(char(c));
                m_state = State::InField;
            }
            break;
        case State::InField:
            if (line_break) {
                end_field();
                end_row();
                m_state = c == '\r' ? State::AfterCr : State::StartRecord;
            } else if (c == ',') {
                end_field();
                m_state = State::StartField;
            } else {
                m_field.push_back(char(c)); // a quote here is an ordinary character
            }
            break;
        case State::InQuoted:
            if (c == '"')
                m_state = State::QuoteInQuoted;
            else
                m_field.push_back(char(c));
            break;
        case State::QuoteInQuoted:
            if (c == '"') {
                m_field.push_back('"'); // a doubled quote
                m_state = State::InQuoted;
            } else if (c == ',') {
                end_field();
                m_state = State::StartField;
            } else if (line_break) {
                end_field();
                end_row();
                m_state = c == '\r' ? State::AfterCr : State::StartRecord;
            } else {
                m_field.push_back(char(c)); // text after the closing quote continues the field
                m_state = State::InField;
            }
            break;
        }

        ++m_offset;
        if (c == '\r' || (c == '\n' && !m_previous_cr))
            ++m_line;
        m_previous_cr = c == '\r';
    }
}
