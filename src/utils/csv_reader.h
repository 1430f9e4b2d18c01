#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

#include <functional>
#include <string>

// Reads comma-separated UTF-8 text the way the common CSV readers do (Python's csv module,
// spreadsheet programs): fields in double quotes may hold commas, line breaks and doubled quotes;
// rows end with CRLF, LF or CR. Field contents are kept exactly (no blanks are trimmed). An empty
// line is a row without fields.
//
// Quotes are read leniently: a quote inside an unquoted field is an ordinary character
// (`12" long`), text after a closing quote continues the field (`"x"y` reads `xy`), and a quoted
// field still open at the end of the text runs to the end. Only text that cannot be CSV text is
// refused with CsvError naming the line: invalid UTF-8 and NUL bytes.
//
// The reader streams: the text may come in pieces of any size (a UTF-8 sequence or a CRLF may be
// split between two pieces), and each row goes to the sink as soon as it is complete. When a piece
// is refused, every row that ended before the refused line has already been delivered.
class CsvReader
{
public:
    using RowSink = std::function<void(QStringList &row)>;

    explicit CsvReader(RowSink sink);

    // Reads the next piece of the text. Throws CsvError.
    void feed(const char *data, qsizetype size);
    void feed(const QByteArray &bytes) { feed(bytes.constData(), bytes.size()); }
    // Ends the text: the last row is delivered even without a line break. Throws CsvError for a
    // UTF-8 sequence cut off at the end.
    void finish();

    // Rows delivered so far.
    qint64 rows_read() const { return m_rows; }

    // The rows of a whole text. Throws CsvError.
    static QVector<QStringList> parse(const QByteArray &utf8);

private:
    enum class State { StartRecord, StartField, InField, InQuoted, QuoteInQuoted, AfterCr };

    void take(const unsigned char *p, qsizetype n);
    void check_utf8(unsigned char c);
    void utf8_error(qint64 offset, int line) const;
    void end_field();
    void end_row();

    RowSink m_sink;
    State m_state = State::StartRecord;
    std::string m_field; // the bytes of the field being read, decoded when it ends
    QStringList m_row;
    qint64 m_rows = 0;

    // Position, for the messages: bytes after the byte-order mark, and the line (1-based).
    qint64 m_offset = 0;
    int m_line = 1;
    bool m_previous_cr = false;

    // A byte-order mark is dropped from the start; the first bytes wait until it is known.
    QByteArray m_head;
    bool m_head_done = false;

    // The UTF-8 sequence in progress: continuation bytes still expected, its value so far, the
    // smallest value its length may encode, and where its first byte stood.
    int m_utf8_needed = 0;
    char32_t m_utf8_value = 0;
    char32_t m_utf8_min = 0;
    qint64 m_utf8_offset = 0;
    int m_utf8_line = 1;
};
