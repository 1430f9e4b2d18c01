/*
 * Checks how CSV bytes become rows of text fields and back, and that bytes which are not UTF-8 or
 * hold NUL are refused with their position. Valid inputs go through CsvReader twice, whole and
 * byte by byte, so a result must not depend on where a chunk ends. The reader hands each finished
 * row to a callback, and finish() must follow the last feed(). CsvWriter collects rows in memory,
 * and the last test parses its output again.
 */
#include "utils/csv_error.h"
#include "utils/csv_reader.h"
#include "utils/csv_writer.h"

#include <QtTest>

using Rows = QVector<QStringList>;
// Test columns carry their values by metatype, which this provides for Rows.
Q_DECLARE_METATYPE(Rows)

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void streaming_delivers_rows_before_a_refused_line();
    void writes_minimal_quoting();
    void round_trip();
};

void TestCsv::reads_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<Rows>("rows");

    QTest::newRow("CRLF") << QByteArray("Word,Definition\r\na,b\r\n")
                          << Rows{{"Word", "Definition"}, {"a", "b"}};
    QTest::newRow("LF, no final break") << QByteArray("a,b\nc,d") << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("CR only") << QByteArray("a,b\rc,d\r") << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("quotes, doubled quotes, breaks inside")
        << QByteArray("\"a,1\",\"say \"\"hi\"\"\"\r\n\"line1\r\nline2\",\"x\ny\"\r\n")
        << Rows{{"a,1", "say \"hi\""}, {"line1\r\nline2", "x\ny"}};
    QTest::newRow("blanks are content") << QByteArray(" a , b \r\n") << Rows{{" a ", " b "}};
    // Rows are not skipped: five lines give five rows, the empty ones without fields and the lone
    // comma with two empty fields.
    QTest::newRow("empty lines are rows without fields")
        << QByteArray("a,b\r\n\r\nc\r\n\n,\r\n") << Rows{{"a", "b"}, {}, {"c"}, {}, {"", ""}};
    // Only the quotes tell one empty field from an empty line.
    QTest::newRow("quoted empty field") << QByteArray("\"\"\r\n") << Rows{{""}};
    QTest::newRow("byte-order mark dropped")
        << QByteArray("\xEF\xBB\xBFWord,Definition\r\n") << Rows{{"Word", "Definition"}};
    // Only the file's first bytes can be a byte-order mark; a field that starts with U+FEFF
    // keeps it, as does a field after a dropped mark.
    QTest::newRow("U+FEFF at the start of fields")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx,\xEF\xBB\xBF\r\n\xEF\xBB\xBF\xEF\xBB\xBFy\r\n")
        << Rows{{QStringLiteral("\uFEFFx"), QStringLiteral("\uFEFF")},
                {QStringLiteral("\uFEFF\uFEFFy")}};
    QTest::newRow("Arabic and emoji")
        << QByteArray("كلمة,\"تعريف، 😀\"\r\n")
        << Rows{{QString::fromUtf8("كلمة"), QString::fromUtf8("تعريف، 😀")}};
    QTest::newRow("empty file") << QByteArray() << Rows{};
    // Quotes out of place are read as the common readers read them.
    QTest::newRow("quote inside a plain field") << QByteArray("ruler,12\" long\r\nc,d\"e\"\r\n")
                                                << Rows{{"ruler", "12\" long"}, {"c", "d\"e\""}};
    // After the closing quote the field goes on as plain text, where quotes are literal: "a"b"c"
    // gives a, then b"c".
    QTest::newRow("text after a closing quote continues the field")
        << QByteArray("\"x\"y,z\n\"a\"b\"c\",d\n\"x\" ,z\n")
        << Rows{{"xy", "z"}, {"ab\"c\"", "d"}, {"x ", "z"}};
    // The open quote makes commas and breaks content, so the second row is one field that includes
    // the last CRLF.
    QTest::newRow("quote never closed runs to the end")
        << QByteArray("a,b\r\n\"c,d\r\ne,f\r\n") << Rows{{"a", "b"}, {"c,d\r\ne,f\r\n"}};
    QTest::newRow("lone opening quote at the end") << QByteArray("a,\"") << Rows{{"a", ""}};
    QTest::newRow("comma at the end of the text") << QByteArray("a,") << Rows{{"a", ""}};
}

void TestCsv::reads()
{
    QFETCH(QByteArray, input);
    QFETCH(Rows, rows);
    QCOMPARE(CsvReader::parse(input), rows);

    // Streamed one byte at a time (byte-order mark, CRLF and UTF-8 sequences split): the same.
    Rows streamed;
    CsvReader reader([&streamed](QStringList &row) { streamed.append(row); });
    for (const char c : input) {
        reader.feed(&c, 1);
    }
    // Without this the reader could not know that c,d in "a,b\nc,d" is a whole row.
    reader.finish();
    QCOMPARE(streamed, rows);
    QCOMPARE(reader.rows_read(), qint64(rows.size()));
}

void TestCsv::refuses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("message");

    // Bytes count from 1 over the whole input, not the line: a,b with CRLF takes 1 to 5 and caf 6
    // to 8, so \xe9 is byte 9.
    QTest::newRow("Latin-1 text") << QByteArray("a,b\r\ncaf\xe9,x\r\n")
                                  << QStringLiteral(
                                         "The file is not valid UTF-8 text (line 2, byte 9)");
    QTest::newRow("truncated sequence")
        << QByteArray("a,\xd8")
        << QStringLiteral("The file is not valid UTF-8 text (line 1, byte 3)");
    QTest::newRow("overlong form")
        << QByteArray("\xc0\xaf")
        << QStringLiteral("The file is not valid UTF-8 text (line 1, byte 1)");
    QTest::newRow("encoded surrogate")
        << QByteArray("x\xed\xa0\x80")
        << QStringLiteral("The file is not valid UTF-8 text (line 1, byte 2)");
    // The length is given because a QByteArray built from the literal alone would end at the NUL.
    QTest::newRow("binary with NUL")
        << QByteArray("PK\x03\x04\r\nab\0c", 10)
        << QStringLiteral("The file is not CSV text: line 2 holds a NUL character");
    QTest::newRow("NUL after a quoted line break")
        << QByteArray("a,\"x\ny\"\r\nb\0", 11)
        << QStringLiteral("The file is not CSV text: line 3 holds a NUL character");
}

void TestCsv::refuses()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, message);
    try {
        CsvReader::parse(input);
        QFAIL("no error");
    } catch (const CsvError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestCsv::streaming_delivers_rows_before_a_refused_line()
{
    Rows rows;
    CsvReader reader([&rows](QStringList &row) { rows.append(row); });
    reader.feed(QByteArray("Word,Definition\r\nok,\"two\nlines\"\r\nnext,"));
    QCOMPARE(rows, (Rows{{"Word", "Definition"}, {"ok", "two\nlines"}}));
    try {
        reader.feed(QByteArray("row\r\nbad,\xff\r\nafter,x\r\n"));
        QFAIL("no error");
    } catch (const CsvError &e) {
        QCOMPARE(e.message(), QStringLiteral("The file is not valid UTF-8 text (line 5, byte 48)"));
    }
    // The row finished earlier in the failing chunk still arrives, but the broken row and the one
    // after it do not.
    QCOMPARE(rows, (Rows{{"Word", "Definition"}, {"ok", "two\nlines"}, {"next", "row"}}));
}

void TestCsv::writes_minimal_quoting()
{
    CsvWriter writer;
    writer.add_row({QStringLiteral("Word"), QStringLiteral("Definition")})
        .add_row({QStringLiteral("plain"), QStringLiteral("  blanks stay  ")})
        .add_row({QStringLiteral("a,b"), QStringLiteral("say \"hi\"")})
        .add_row({QStringLiteral("l1\nl2"), QStringLiteral("cr\rhere")})
        .add_row({QString::fromUtf8("كلمة"), QString()})
        .add_row({QString()});
    // Comma, quote, CR and LF call for quotes, outer blanks do not. A null string as the only
    // field becomes "", or it would read back as a row without fields.
    QCOMPARE(writer.data(),
             QByteArray("Word,Definition\r\nplain,  blanks stay  \r\n\"a,b\",\"say \"\"hi\"\"\"\r\n"
                        "\"l1\nl2\",\"cr\rhere\"\r\n"
                        "كلمة,\r\n\"\"\r\n"));
}

void TestCsv::round_trip()
{
    const Rows rows{
        {QStringLiteral("Word"), QStringLiteral("Definition")},
        {QString::fromUtf8("\"quoted\", كلمة"), QString::fromUtf8("line\r\nnext\n😀 100% _")},
        {QStringLiteral(""), QStringLiteral(",")},
        {QStringLiteral("x")}};
    CsvWriter writer;
    for (const QStringList &row : rows) {
        writer.add_row(row);
    }
    // Needs its own check: the reader drops a leading mark, so the comparison below would not
    // notice one.
    QVERIFY(!writer.data().startsWith("\xEF\xBB\xBF"));
    QCOMPARE(CsvReader::parse(writer.data()), rows);
}

QTEST_APPLESS_MAIN(TestCsv)
#include "test_csv.moc"
