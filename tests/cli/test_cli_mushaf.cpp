// The mushaf side of nurvelo-cli over the shipped files: a page's lines as the mushaf has them,
// the page numbers of either print with --edition, and the refusals.
#include "cli/cli_app.h"

#include <QtTest>

namespace {

// Decodes as UTF-8, so a line may hold Arabic, and cuts at spaces, so no argument may contain one.
QStringList args(const char *line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Output that is not a JSON object becomes an empty object; the checks then fail on missing values
// instead of stopping at the parse.
QJsonObject json(const QByteArray &out)
{
    return QJsonDocument::fromJson(out).object();
}

// The verses of one line in the form "112:1 112:2", in the order of the array, so a whole line is
// compared as one string. A line without verses gives an empty string.
QString verses(const QJsonValue &line)
{
    QStringList out;
    for (const QJsonValue &verse : line.toObject().value(QStringLiteral("verses")).toArray()) {
        out << QString::number(verse.toObject().value(QStringLiteral("surah")).toInt())
                + QLatin1Char(':')
                + QString::number(verse.toObject().value(QStringLiteral("ayah")).toInt());
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

// Each call goes through CliApp::run in this process with the output and errors caught in byte
// arrays. Slots ending in _data feed rows to the slot they are named after.
class TestCliMushaf : public QObject
{
    Q_OBJECT

private slots:
    // The last page holds three surahs, each a header, a basmalah and its verses.
    void lines_of_a_page()
    {
        // The same two arrays serve every call in the test, so the checks count on a run replacing
        // what the one before it left.
        QByteArray out, err;
        QCOMPARE(CliApp::run(args("page 604 --lines"), out, err), 0);
        QCOMPARE(err, QByteArray());
        // Dropping empty parts removes the piece after the final newline, so the size is the
        // number of printed lines.
        const QStringList lines
            = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 15);
        QCOMPARE(lines.at(0), QStringLiteral("1\theader\tسُورَةُ الإِخۡلَاصِ"));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("2\tbasmalah\tبِسۡمِ ")));
        // 112:4 closes the surah; its number follows a no-break space, as printed.
        QVERIFY(lines.at(3).startsWith(QStringLiteral("4\ttext\tوَلَمۡ يَكُن ")));
        // The no-break space is written as an escape because it looks like a plain space in the
        // source, and a plain one would not match.
        QVERIFY(lines.at(3).endsWith(QStringLiteral(" أَحَدُۢ\u00A0٤")));
        QVERIFY(lines.at(4).startsWith(QStringLiteral("5\theader\t")));
        QVERIFY(lines.at(9).startsWith(QStringLiteral("10\theader\t")));
        QVERIFY(lines.at(14).startsWith(QStringLiteral("15\ttext\t")));
        // The page ends with the number of 114:6.
        QVERIFY(lines.at(14).endsWith(QStringLiteral("\u00A0٦")));

        // The same page as JSON, which adds what the plain rows leave out: the surah of a header,
        // the verses on each line and whether it is centred.
        QCOMPARE(CliApp::run(args("page 604 --lines --json"), out, err), 0);
        const QJsonObject doc = json(out);
        QCOMPARE(doc.value(QStringLiteral("page")).toInt(), 604);
        const QJsonArray rows = doc.value(QStringLiteral("lines")).toArray();
        QCOMPARE(rows.size(), 15);
        const QJsonObject header = rows.at(0).toObject();
        QCOMPARE(header.value(QStringLiteral("kind")).toString(), QStringLiteral("header"));
        QCOMPARE(header.value(QStringLiteral("surah")).toInt(), 112);
        QVERIFY(header.value(QStringLiteral("centred")).toBool());
        // A header names its surah in a field of its own and lists no verses.
        QCOMPARE(verses(header), QString());
        QCOMPARE(verses(rows.at(2)), QStringLiteral("112:1 112:2 112:3"));
        QCOMPARE(rows.at(2).toObject().value(QStringLiteral("line")).toInt(), 3);
        QVERIFY(!rows.at(2).toObject().value(QStringLiteral("centred")).toBool());
        QCOMPARE(verses(rows.at(12)), QStringLiteral("114:3 114:4 114:5"));
        // A verse that runs over two lines is on both.
        QCOMPARE(CliApp::run(args("page 42 --lines --json"), out, err), 0);
        const QJsonArray page42 = json(out).value(QStringLiteral("lines")).toArray();
        QCOMPARE(verses(page42.at(7)), QStringLiteral("2:254 2:255"));
        QCOMPARE(verses(page42.at(8)), QStringLiteral("2:255"));
    }

    // Where the prints differ, --edition picks the numbers: 96:19 is on page 598 of the 1421
    // print and page 597 of the 1405 print; page 586 begins at 80:41 in one and at 81:1 in the
    // other, in a listing and in a search kept to the page.
    void the_pages_of_either_print_data()
    {
        QTest::addColumn<QString>("line");
        // Only the beginning is given, so a row can stop once the page number or first verse has
        // been settled.
        QTest::addColumn<QString>("start"); // of the output
        QTest::newRow("where, 1421")
            << "where 96 19"
            << "verse: 96:19\njuz: 30\nhizb: 60\nquarter: 3 of hizb 60\npage: 598\n";
        // Naming the 1421 print gives the same answer as leaving the option out, so it is the
        // default.
        QTest::newRow("where, 1421 named")
            << "where 96 19 --edition 1421"
            << "verse: 96:19\njuz: 30\nhizb: 60\nquarter: 3 of hizb 60\npage: 598\n";
        QTest::newRow("where, 1405")
            << "where 96 19 --edition 1405"
            << "verse: 96:19\njuz: 30\nhizb: 60\nquarter: 3 of hizb 60\npage: 597\n";
        // Also covers the option joined to its value by an equals sign. The text stops after the
        // page, leaving the later fields open.
        QTest::newRow("where, json") << "where 96 19 --json --edition=1405"
                                     << "{\"surah\": 96, \"ayah\": 19, \"juz\": 30, \"hizb\": 60, "
                                        "\"quarter\": 3, \"page\": 597,";
        QTest::newRow("page, 1421") << "page 586"
                                    << "80:41 ";
        // 80:41 and 81:1 show the shift at a page boundary: in the 1405 print the end of surah 80
        // is already on page 585.
        QTest::newRow("page, 1405") << "page 586 --edition 1405"
                                    << "81:1 ";
        // The word is in 80:41. The three searches follow that verse: on 586 in the 1421 print, on
        // 585 in the 1405 print, and so not on 586 there.
        QTest::newRow("search a page, 1421") << "search ترهقها --page 586"
                                             << "80:41 ";
        QTest::newRow("search a page, 1405") << "search ترهقها --page 585 --edition 1405"
                                             << "80:41 ";
        // A search that finds nothing is still a success: the status has to be 0 and the count is
        // printed as output.
        QTest::newRow("not on the older page") << "search ترهقها --page 586 --edition 1405"
                                               << "0 verses";
    }
    // The split keeps empty parts, unlike args(), so the rows must have exactly one space between
    // arguments.
    void the_pages_of_either_print()
    {
        QFETCH(QString, line);
        QFETCH(QString, start);
        QByteArray out, err;
        QCOMPARE(CliApp::run(line.split(QLatin1Char(' ')), out, err), 0);
        QVERIFY2(QString::fromUtf8(out).startsWith(start), out.constData());
    }

    // The messages are whole lines here, without the program's name and the newline, which
    // refusals() puts around them.
    void refusals_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such page") << "page 605 --lines"
                                      << "the page must be between 1 and 604";
        // Asking for JSON does not change a refusal: the message stays plain text on the error
        // side.
        QTest::newRow("page 0, json") << "page 0 --lines --json"
                                      << "the page must be between 1 and 604";
        QTest::newRow("not a number") << "page x --lines"
                                      << "the page must be a whole number, not \"x\"";
        QTest::newRow("an unknown print") << "where 1 1 --edition 1400"
                                          << "--edition must be 1421 or 1405";
        // The edition only decides which page a number means, so in a search it needs --page
        // beside it.
        QTest::newRow("a print without a page")
            << "search x --edition 1405"
            << "--edition numbers the pages of --page: give both";
        // 1405 is a valid edition elsewhere; it is refused here because the line breaks belong to
        // the other print.
        QTest::newRow("the older print's lines")
            << "page 1 --lines --edition 1405"
            << "--lines shows the lines of the 1421 print: --edition 1405 does not go with it";
        QTest::newRow("lines in another form") << "page 1 --lines --dark"
                                               << "--lines does not take --dark";
        QTest::newRow("lines with a translation") << "page 1 --lines --translation en"
                                                  << "--lines does not take --translation";
        // This row and the next give options that other commands accept, so the refusal has to
        // name the command.
        QTest::newRow("juz of a print") << "juz 1 --edition 1405"
                                        << "juz does not take --edition";
        QTest::newRow("lines of a surah") << "surah 1 --lines"
                                          << "surah does not take --lines";
    }
    void refusals()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        QByteArray out, err;
        QCOMPARE(CliApp::run(line.split(QLatin1Char(' ')), out, err), 2);
        QCOMPARE(out, QByteArray());
        // Name, message and newline together fix the entire first line, so extra words after the
        // message would fail.
        QVERIFY2(err.startsWith(("nurvelo-cli: " + message + "\n").toUtf8()), err.constData());
    }

    // With --corpus the lines are read beside the text; a folder without them is refused with
    // the file named.
    void lines_beside_the_corpus()
    {
        QTemporaryDir dir;
        // The folder is made but left empty, and making it also makes resources above it, where
        // the copy goes later.
        const QString text = dir.filePath(QStringLiteral("resources/quran_text"));
        QDir().mkpath(text);
        // Built as a list because the temporary path must stay one argument, which splitting at
        // spaces could not promise.
        const QStringList line{QStringLiteral("page"), QStringLiteral("1"),
                               QStringLiteral("--lines"), QStringLiteral("--corpus"), text};
        QByteArray out, err;
        QCOMPARE(CliApp::run(line, out, err), 2);
        QVERIFY2(err.startsWith("nurvelo-cli: Cannot read the mushaf lines mushaf.txt"),
                 err.constData());
        // The file goes into resources, one level above the folder named by --corpus. The root is
        // a string literal set by the build and joined to the path at compile time.
        QVERIFY(QFile::copy(QStringLiteral(NURVELO_TREE_ROOT "/resources/mushaf.txt"),
                            dir.filePath(QStringLiteral("resources/mushaf.txt"))));
        // The same arguments now succeed with the text folder still empty, so --lines needs the
        // lines file and not the text.
        QCOMPARE(CliApp::run(line, out, err), 0);
        QVERIFY(out.startsWith("1\theader\t"));
    }
};

// No window system is needed for these tests. The moc include has to follow, as the Q_OBJECT class
// lives in this source file.
QTEST_GUILESS_MAIN(TestCliMushaf)
#include "test_cli_mushaf.moc"
