#include "utils/csv_reader.h"

#include "utils/csv_error.h"

#include <csv.h>

namespace {

struct ParseState
{
    QVector<QStringList> rows;
    QStringList row;
    int previous_end = 0; // the character that ended the previous row
};

void on_field(void *field, size_t length, void *data)
{
    auto *state = static_cast<ParseState *>(data);
    state->row.append(QString::fromUtf8(static_cast<const char *>(field), int(length)));
}

void on_row_end(int terminator, void *data)
{
    auto *state = static_cast<ParseState *>(data);
    // Every line break is reported (so that empty lines are seen); the LF of a CRLF pair arrives
    // as an empty row of its own and is dropped here. A final row without a line break ends
    // with -1.
    const bool lf_of_crlf = terminator == '\n' && state->previous_end == '\r';
    if (!state->row.isEmpty() || (terminator != -1 && !lf_of_crlf)) {
        state->rows.append(state->row);
    }
    state->row.clear();
    state->previous_end = terminator;
}

int no_blanks(unsigned char)
{
    // Blanks around fields are content; nothing is trimmed.
    return 0;
}

int line_of_offset(const QByteArray &bytes, qsizetype offset)
{
    int line = 1;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\n' || (c == '\r' && (i + 1 >= bytes.size() || bytes.at(i + 1) != '\n'))) {
            ++line;
        }
    }
    return line;
}

class Parser
{
public:
    Parser()
    {
        if (csv_init(&m_parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
            throw CsvError(QStringLiteral("The CSV parser could not be set up"));
        }
        csv_set_space_func(&m_parser, no_blanks);
    }
    ~Parser() { csv_free(&m_parser); }
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    csv_parser *get() { return &m_parser; }

private:
    csv_parser m_parser{};
};

} // namespace

qsizetype CsvReader::invalid_utf8_offset(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t min = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return i;
        }
        if (i + extra >= n) {
            return i;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = p[i + k];
            if ((cc & 0xC0) != 0x80) {
                return i;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return i;
        }
        i += extra + 1;
    }
    return -1;
}

QVector<QStringList> CsvReader::parse(const QByteArray &utf8)
{
    QByteArray bytes = utf8;
    // A byte-order mark (as some spreadsheet programs write) is not part of the first field.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    const qsizetype bad = invalid_utf8_offset(bytes);
    if (bad >= 0) {
        throw CsvError(QStringLiteral("The file is not valid UTF-8 text (line %1, byte %2)")
                           .arg(line_of_offset(bytes, bad))
                           .arg(bad + 1));
    }
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        throw CsvError(QStringLiteral("The file is not CSV text: line %1 holds a NUL character")
                           .arg(line_of_offset(bytes, nul)));
    }

    Parser parser;
    ParseState state;
    const size_t used = csv_parse(parser.get(), bytes.constData(), size_t(bytes.size()), on_field,
                                  on_row_end, &state);
    if (used != size_t(bytes.size())) {
        throw CsvError(
            QStringLiteral("The file is not valid CSV: misplaced double quote on line %1")
                .arg(line_of_offset(bytes, qsizetype(used))));
    }
    if (csv_fini(parser.get(), on_field, on_row_end, &state) != 0) {
        throw CsvError(QStringLiteral(
            "The file is not valid CSV: a quoted field is still open at the end of the file"));
    }
    return state.rows;
}
