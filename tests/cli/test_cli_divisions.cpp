// The division commands of nurvelo-cli over the shipped text and divisions: where a verse lies,
// a division listed in the forms of "surah", searches kept to a juz or a page, and the refusals.
#include "cli/cli_app.h"

#include <QtTest>

namespace {

// Splits on single spaces and drops empty parts, so an argument that is empty or holds a space has
// to be passed as an explicit list. The UTF-8 decoding lets a line carry Arabic-Indic digits.
QStringList args(const char *line)
{
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Output that does not parse gives an empty object, which then reads as total 0 and no rows. A
// check for total 0 therefore proves little without a row count next to it.
QJsonObject json(const QByteArray &out)
{
    return QJsonDocument::fromJson(out).object();
}

// The pair compares surah first and ayah second, so < and >= follow the order of the text: (2,
// 286) comes before (3, 1). A missing key reads as 0, which is below any real verse.
QPair<int, int> verse(const QJsonValue &row)
{
    return {row.toObject().value(QStringLiteral("surah")).toInt(),
            row.toObject().value(QStringLiteral("ayah")).toInt()};
}

} // namespace

// Qt Test runs the private slots as test functions. They call CliApp::run in the same process and
// check its return value (0 for success, 2 for a refusal) and the bytes left in out and err.
class TestCliDivisions : public QObject
{
    Q_OBJECT

private slots:
    void where()
    {
        QByteArray out, err;
        QCOMPARE(CliApp::run(args("where 2 255 --json"), out, err), 0);
        // Compared as raw bytes, so key order, the spacing after colons and the final newline are
        // part of the contract.
        QCOMPARE(out, QByteArray("{\"surah\": 2, \"ayah\": 255, \"juz\": 3, \"hizb\": 5, \"quarter\": 1, "
                                 "\"page\": 42, \"manzil\": 1, \"ruku\": 35, \"sajdah\": false, "
                                 "\"revelation\": \"medinan\", \"revelation_order\": 87}\n"));
        // The digits are Arabic-Indic for 96 and 19; the answer comes back in ASCII digits. The
        // buffer still holds the JSON of the run before, so run has to replace its content rather
        // than append.
        QCOMPARE(CliApp::run(args("where ٩٦ ١٩"), out, err), 0);
        QCOMPARE(QString::fromUtf8(out), QStringLiteral("verse: 96:19\njuz: 30\nhizb: 60\nquarter: 3 of hizb 60\n"
                                                        "page: 598\nmanzil: 7\nruku: 538\nsajdah: yes\n"
                                                        "revelation: meccan, order 1\n"));
        QCOMPARE(err, QByteArray());
    }

    // A division is one listing across surahs, in the forms and with the options of "surah".
    void listing()
    {
        QByteArray out, err;
        QCOMPARE(CliApp::run(args("juz 30 --json"), out, err), 0);
        const QJsonObject doc = json(out);
        // The total counts occurrences of a word, not verses. Nothing is highlighted here, so it
        // is 0 although 564 rows are listed.
        QCOMPARE(doc.value(QStringLiteral("total")).toInt(), 0);
        const QJsonArray rows = doc.value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 564);
        QCOMPARE(verse(rows.first()), qMakePair(78, 1));
        QCOMPARE(verse(rows.last()), qMakePair(114, 6));
        QCOMPARE(rows.last().toObject().value(QStringLiteral("chapter")).toString(), QStringLiteral("الناس"));

        // Page 1 is surah 1, so both listings are the same bytes.
        QByteArray surah;
        QCOMPARE(CliApp::run(args("surah 1 --script uthmani --translation en"), surah, err), 0);
        QCOMPARE(CliApp::run(args("page 1 --script uthmani --translation en"), out, err), 0);
        QCOMPARE(out, surah);

        QCOMPARE(CliApp::run(args("page 604"), out, err), 0);
        // The trailing space ends the verse number, so a line for 112:10 could not match. Page 604
        // holds surahs 112 to 114, whose 4 + 5 + 6 verses give the 15 below.
        QVERIFY(out.startsWith("112:1 "));
        QVERIFY(out.endsWith("15 verses, 0 occurrences\n"));
        QCOMPARE(CliApp::run(args("hizb 60 --json"), out, err), 0);
        QCOMPARE(verse(json(out).value(QStringLiteral("rows")).toArray().first()), qMakePair(87, 1));
        QCOMPARE(CliApp::run(args("manzil 7"), out, err), 0);
        QVERIFY(out.startsWith("50:1 "));
        QVERIFY(out.endsWith("1606 verses, 0 occurrences\n"));
        QCOMPARE(CliApp::run({QStringLiteral("juz"), QStringLiteral("2"), QStringLiteral("--highlight"),
                              QStringLiteral("السفهاء")},
                             out, err),
                 0);
        // Juz 2 begins inside a surah, so a listing need not start at ayah 1. The plain form puts
        // no mark before the highlighted word, and without --script the words come without vowel
        // signs.
        QVERIFY(out.startsWith("2:142 سيقول السفهاء"));
    }

    // --juz and --page keep a search to the division; "total" counts its occurrences there, as
    // --surah does for a surah.
    void search_in_a_division()
    {
        QByteArray out, err, surah;
        QCOMPARE(CliApp::run({QStringLiteral("search"), QStringLiteral("الله"), QStringLiteral("--surah"),
                              QStringLiteral("1"), QStringLiteral("--json")},
                             surah, err),
                 0);
        QCOMPARE(CliApp::run({QStringLiteral("search"), QStringLiteral("الله"), QStringLiteral("--page"),
                              QStringLiteral("1"), QStringLiteral("--json")},
                             out, err),
                 0);
        QCOMPARE(out, surah);

        QCOMPARE(CliApp::run({QStringLiteral("search"), QStringLiteral("#الله"), QStringLiteral("--juz"),
                              QStringLiteral("30"), QStringLiteral("--json")},
                             out, err),
                 0);
        QJsonObject doc = json(out);
        QJsonArray rows = doc.value(QStringLiteral("rows")).toArray();
        QVERIFY(rows.size() > 10);
        // A row is a verse with at least one occurrence, and a verse may hold several, so the
        // total can exceed the row count but not fall below it.
        QVERIFY(doc.value(QStringLiteral("total")).toInt() >= rows.size());
        // A lower bound is enough: juz 30 runs to the last verse of the text, 114:6.
        for (const QJsonValue &row : rows)
            QVERIFY(verse(row) >= qMakePair(78, 1));
        // The 30 juz divide the text: their rows and totals add up to those of the whole text.
        QCOMPARE(CliApp::run({QStringLiteral("search"), QStringLiteral("الله"), QStringLiteral("--json")},
                             out, err),
                 0);
        const QJsonObject whole = json(out);
        int rows_in_juz = 0;
        int total_in_juz = 0;
        // Starts below 1:1 and lives outside the loop, so the order is checked across the border
        // of two juz as well as within one.
        QPair<int, int> previous{0, 0};
        for (int juz = 1; juz <= 30; ++juz) {
            QCOMPARE(CliApp::run({QStringLiteral("search"), QStringLiteral("الله"), QStringLiteral("--juz"),
                                  QString::number(juz), QStringLiteral("--json")},
                                 out, err),
                     0);
            doc = json(out);
            for (const QJsonValue &row : doc.value(QStringLiteral("rows")).toArray()) {
                // Strictly greater, so a verse reported by two neighbouring juz fails here. A
                // verse reported by none shows up in the sums after the loop.
                QVERIFY(verse(row) > previous);
                previous = verse(row);
                ++rows_in_juz;
            }
            total_in_juz += doc.value(QStringLiteral("total")).toInt();
        }
        QCOMPARE(rows_in_juz, whole.value(QStringLiteral("rows")).toArray().size());
        QCOMPARE(total_in_juz, whole.value(QStringLiteral("total")).toInt());

        // A translation searched within a juz.
        QCOMPARE(CliApp::run(args("search fire --in en --juz 30 --json"), out, err), 0);
        rows = json(out).value(QStringLiteral("rows")).toArray();
        QCOMPARE(CliApp::run(args("search fire --in en --json"), out, err), 0);
        // The expected rows are built from the unscoped search by keeping those from 78:1 on.
        // Comparing whole rows also shows that the scope changes neither their content nor their
        // order.
        QJsonArray from_78;
        for (const QJsonValue &row : json(out).value(QStringLiteral("rows")).toArray()) {
            if (verse(row) >= qMakePair(78, 1))
                from_78.append(row);
        }
        // Two empty arrays would compare equal, so the match below means something only if there
        // are rows.
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows, from_78);
        QCOMPARE(CliApp::run(args("search merciful --in en --page 1 --json"), out, err), 0);
        QCOMPARE(verse(json(out).value(QStringLiteral("rows")).toArray().first()), qMakePair(1, 1));
    }

    // Qt Test calls this before refusals() and runs that slot once per row. The column names must
    // match the QFETCH names there.
    void refusals_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("juz 31") << "juz 31" << "the juz must be between 1 and 30";
        QTest::newRow("juz 0") << "juz 0" << "the juz must be between 1 and 30";
        QTest::newRow("hizb 61") << "hizb 61" << "the hizb must be between 1 and 60";
        QTest::newRow("page 605") << "page 605" << "the page must be between 1 and 604";
        QTest::newRow("manzil 8") << "manzil 8" << "the manzil must be between 1 and 7";
        // A negative or huge number is out of the range, not "not a number".
        QTest::newRow("juz -1") << "juz -1" << "the juz must be between 1 and 30";
        // 99999999999 is beyond a 32-bit int, whose maximum is 2147483647, yet it must get the
        // range message.
        QTest::newRow("hizb huge") << "hizb 99999999999" << "the hizb must be between 1 and 60";
        QTest::newRow("where, negative surah") << "where -2 1" << "Invalid surah number. Must be between 1-114";
        QTest::newRow("juz without a number") << "juz" << "wrong number of arguments for \"juz\"";
        QTest::newRow("juz not a number") << "juz x" << "the juz must be a whole number, not \"x\"";
        QTest::newRow("where, no such surah") << "where 115 1" << "Invalid surah number. Must be between 1-114";
        // The upper bound depends on the surah: 287 is one past the 286 verses of surah 2.
        QTest::newRow("where, no such ayah") << "where 2 287" << "Invalid ayah for surah 2. Must be 1-286";
        QTest::newRow("where, one number") << "where 2" << "wrong number of arguments for \"where\"";
        QTest::newRow("search, no such juz") << "search x --juz 31" << "the juz must be between 1 and 30";
        QTest::newRow("search, no such page") << "search x --page 0" << "the page must be between 1 and 604";
        // Both values are valid by themselves; only the combination is refused.
        QTest::newRow("search, two scopes") << "search x --juz 1 --surah 2"
                                            << "--surah, --juz and --page cannot be combined";
    }
    void refusals()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        QByteArray out, err;
        // This split keeps empty parts, unlike args(), so a double space in a data row would pass
        // an empty argument.
        QCOMPARE(CliApp::run(line.split(QLatin1Char(' ')), out, err), 2);
        QCOMPARE(out, QByteArray());
        // The newline makes the message the whole first line; text after it is left unchecked.
        QVERIFY2(err.startsWith(("nurvelo-cli: " + message + "\n").toUtf8()), err.constData());
    }

    // With --corpus the divisions are read beside the text; a folder without them is refused
    // with the file named, and nothing printed.
    void divisions_beside_the_corpus()
    {
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("resources/quran_text"));
        QDir().mkpath(text);
        // NURVELO_TREE_ROOT must be a string literal, since it is joined to the path at compile
        // time.
        for (const char *name : {"chapters.txt", "uthmani.txt", "simplified.txt"})
            QFile::copy(QStringLiteral(NURVELO_TREE_ROOT "/resources/quran_text/") + QLatin1String(name),
                        text + QLatin1Char('/') + QLatin1String(name));
        QByteArray out, err;
        QCOMPARE(CliApp::run({QStringLiteral("where"), QStringLiteral("1"), QStringLiteral("1"),
                              QStringLiteral("--corpus"), text},
                             out, err),
                 2);
        QVERIFY2(err.startsWith("nurvelo-cli: Cannot read the divisions divisions.txt"), err.constData());
        // The divisions go one level above the folder given to --corpus. The copy is verified
        // because a failed one would look like the refusal just tested. The next run uses the same
        // path in the same process, so the earlier failure must not stick.
        QVERIFY(QFile::copy(QStringLiteral(NURVELO_TREE_ROOT "/resources/divisions.txt"),
                            dir.filePath(QStringLiteral("resources/divisions.txt"))));
        QCOMPARE(CliApp::run({QStringLiteral("juz"), QStringLiteral("30"), QStringLiteral("--corpus"), text},
                             out, err),
                 0);
        QVERIFY(out.endsWith("564 verses, 0 occurrences\n"));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCliDivisions)
#include "test_cli_divisions.moc"
