// The CSV reader of the word dictionary's import: any bytes give rows or a CsvError, never a
// crash. Input: the first byte sets the sizes of the pieces the text is streamed in (the import
// reads a file in chunks, so a UTF-8 sequence, a CRLF or a byte-order mark may be split), the
// rest is the text.
//
// Checked for every input:
// - streamed in pieces, the reader delivers the same rows and the same error as over the whole
//   text at once;
// - the rows delivered before an error are counted by rows_read();
// - no field holds a NUL or a broken surrogate (the reader keeps only valid UTF-8);
// - rows that were read, written again the way the dictionary's export writes them (a header
//   row first), read back as the same rows.
#include "fuzz_check.h"
#include "utils/csv_error.h"
#include "utils/csv_reader.h"
#include "utils/csv_writer.h"

#include <QVector>

#include <cstdint>
#include <optional>

namespace {

struct Outcome
{
    QVector<QStringList> rows;
    std::optional<QString> error;
    qint64 rows_read = 0;
};

// `piece` 0 feeds the whole text at once; otherwise pieces of 1..piece bytes, their sizes
// cycling.
Outcome read(const char *text, qsizetype size, int piece)
{
    Outcome out;
    CsvReader reader([&out](QStringList &row) { out.rows.append(row); });
    try {
        if (piece == 0) {
            reader.feed(text, size);
        } else {
            qsizetype at = 0;
            for (int step = 0; at < size; ++step) {
                const qsizetype n = qMin<qsizetype>(size - at, 1 + step % piece);
                reader.feed(text + at, n);
                at += n;
            }
        }
        reader.finish();
    } catch (const CsvError &e) {
        FUZZ_CHECK(!e.message().isEmpty(), "an error without a message");
        out.error = e.message();
    }
    out.rows_read = reader.rows_read();
    return out;
}

void check_text(const QString &field)
{
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        FUZZ_CHECK(!c.isNull(), "a field holds a NUL");
        if (c.isHighSurrogate()) {
            FUZZ_CHECK(i + 1 < field.size() && field.at(i + 1).isLowSurrogate(),
                       "a field holds a broken surrogate pair");
            ++i;
        } else {
            FUZZ_CHECK(!c.isLowSurrogate(), "a field holds a lone low surrogate");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > (1 << 20))
        return 0;
    const int piece = data[0] % 8; // 0: whole; 1..7: small pieces
    const auto *text = reinterpret_cast<const char *>(data + 1);
    const auto length = qsizetype(size - 1);

    const Outcome whole = read(text, length, 0);
    FUZZ_CHECK(whole.rows_read == whole.rows.size(), "rows_read() differs from the rows delivered");
    if (piece != 0) {
        const Outcome streamed = read(text, length, piece);
        FUZZ_CHECK(streamed.rows == whole.rows, "streamed in pieces, the rows differ");
        FUZZ_CHECK(streamed.error == whole.error, "streamed in pieces, the error differs");
    }
    if (whole.error)
        return 0;

    for (const QStringList &row : whole.rows) {
        for (const QString &field : row)
            check_text(field);
    }
    CsvWriter writer;
    writer.add_row({QStringLiteral("Word"), QStringLiteral("Definition")});
    for (const QStringList &row : whole.rows)
        writer.add_row(row);
    const QByteArray written = writer.data();
    const Outcome again = read(written.constData(), written.size(), 0);
    FUZZ_CHECK(!again.error, "written rows do not read back");
    FUZZ_CHECK(!again.rows.isEmpty(), "the header row is lost");
    FUZZ_CHECK(again.rows.mid(1) == whole.rows, "written rows read back as other rows");
    return 0;
}
