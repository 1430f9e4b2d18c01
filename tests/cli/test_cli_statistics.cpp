// nurvelo-cli stats over the shipped text: the JSON fields in their order and the same numbers
// as the search they describe, the readable tables, suggestions, and the refusals.
#include "cli/cli_app.h"

#include <QtTest>

namespace {

// Runs one command in process and returns a single stream: the output when status 0 is expected,
// the error text otherwise. A different status gives an empty array and a warning with the error
// text, so the caller's next comparison is what fails.
QByteArray run(const QStringList &args, int expected_status = 0)
{
    QByteArray out, err;
    const int status = CliApp::run(args, out, err);
    if (status != expected_status)
        qWarning("exit status %d: %s", status, err.constData());
    return status == expected_status ? (expected_status == 0 ? out : err) : QByteArray();
}

// Text that is not a JSON object parses to an empty object. A failed run() therefore shows up as
// missing fields, which read as 0 or as empty arrays.
QJsonObject json(const QByteArray &out)
{
    return QJsonDocument::fromJson(out).object();
}

} // namespace

// The slots call CliApp::run through run() and share no state. The expected totals, such as 1746
// verses and 2557 occurrences, are counts over the shipped text, so a change to that text or to
// the matching rules moves them.
class TestCliStatistics : public QObject
{
    Q_OBJECT

private slots:
    void json_form_and_the_search_it_describes()
    {
        // The field order has to be checked on the raw bytes, because QJsonObject sorts its keys
        // and the order is lost once the text is parsed.
        const QByteArray out = run({QStringLiteral("stats"), QStringLiteral("الله"), QStringLiteral("--json")});
        // The fields in this order, the JSON text as the other commands write it.
        QVERIFY2(out.startsWith("{\"query\": \"الله\", \"kind\": \"substring\", \"normalized\": \"الله\", "
                                "\"verses\": 1746, \"occurrences\": 2557, \"surahs\": 85, "
                                "\"meccan\": {\"verses\": "),
                 out.left(300).constData());
        QVERIFY(out.endsWith("\"suggestions\": []}\n"));
        const QJsonObject stats = json(out);
        // The byte checks see only the start and the end of the output. The key count catches a
        // field added or dropped between them.
        QCOMPARE(stats.keys().size(), 11);

        const QJsonObject search
            = json(run({QStringLiteral("search"), QStringLiteral("الله"), QStringLiteral("--json")}));
        const QJsonArray rows = search.value(QStringLiteral("rows")).toArray();
        // A search row stands for one matching verse, however often the word occurs in it, so the
        // row count is compared with verses and the search's total with occurrences.
        QCOMPARE(stats.value(QStringLiteral("verses")).toInt(), rows.size());
        QCOMPARE(stats.value(QStringLiteral("occurrences")).toInt(),
                 search.value(QStringLiteral("total")).toInt());
        const auto place = [&](const char *name, const char *field) {
            return stats.value(QLatin1String(name)).toObject().value(QLatin1String(field)).toInt();
        };
        // The meccan and medinan parts must cover the rows without gap or overlap, so their sums
        // give back the totals.
        QCOMPARE(place("meccan", "verses") + place("medinan", "verses"), rows.size());
        QCOMPARE(place("meccan", "occurrences") + place("medinan", "occurrences"), 2557);

        // per_surah: the surahs of the rows, in order, with their row counts.
        QMap<int, int> rows_per_surah;
        // A missing key starts at 0, so a surah's first row makes its count 1. QMap iterates in
        // ascending key order, which the walk below relies on.
        for (const QJsonValue &row : rows)
            ++rows_per_surah[row.toObject().value(QStringLiteral("surah")).toInt()];
        const QJsonArray per_surah = stats.value(QStringLiteral("per_surah")).toArray();
        // This must come before the walk: the iterator moves once per entry, and with more entries
        // than map keys it would run past the end.
        QCOMPARE(per_surah.size(), rows_per_surah.size());
        auto expected = rows_per_surah.constBegin();
        for (const QJsonValue &entry : per_surah) {
            const QJsonObject surah = entry.toObject();
            // keys() comes back sorted, so this checks which fields an entry has and not the order
            // they were written in.
            QCOMPARE(surah.keys(), (QStringList{"occurrences", "surah", "verses"}));
            QCOMPARE(surah.value(QStringLiteral("surah")).toInt(), expected.key());
            QCOMPARE(surah.value(QStringLiteral("verses")).toInt(), expected.value());
            ++expected;
        }
        // per_juz: all 30, adding up to the occurrences.
        const QJsonArray per_juz = stats.value(QStringLiteral("per_juz")).toArray();
        QCOMPARE(per_juz.size(), 30);
        int sum = 0;
        for (int juz = 0; juz < 30; ++juz) {
            // Index 0 holds juz 1. A juz without a match still needs its entry, or the later ones
            // would shift.
            QCOMPARE(per_juz.at(juz).toObject().value(QStringLiteral("juz")).toInt(), juz + 1);
            sum += per_juz.at(juz).toObject().value(QStringLiteral("occurrences")).toInt();
        }
        QCOMPARE(sum, 2557);

        // --surah: the counts of that surah alone.
        const QJsonObject one = json(run({QStringLiteral("stats"), QStringLiteral("الله"),
                                          QStringLiteral("--surah"), QStringLiteral("2"),
                                          QStringLiteral("--json")}));
        QCOMPARE(one.value(QStringLiteral("surahs")).toInt(), 1);
        // Index 1 is surah 2 only because surah 1 has a match too and takes index 0.
        QCOMPARE(one.value(QStringLiteral("per_surah")).toArray().first().toObject(),
                 per_surah.at(1).toObject());
        // Surah 2 counts as medinan, so that part alone must hold all the verses of the filtered
        // result.
        QCOMPARE(one.value(QStringLiteral("medinan")).toObject().value(QStringLiteral("verses")).toInt(),
                 one.value(QStringLiteral("verses")).toInt());
    }

    void plain_tables_and_suggestions()
    {
        const QString plain = QString::fromUtf8(
            run({QStringLiteral("stats"), QStringLiteral("#الله"), QStringLiteral("--surah"), QStringLiteral("1")}));
        // The whole text is compared, so column widths and the singular and plural forms count.
        // The query line keeps the # while the normalized line drops it.
        QCOMPARE(
            plain,
            QStringLiteral("query: #الله\nkind: whole_word\nnormalized: الله\n"
                           "verses: 1, occurrences: 1, surahs: 1\n"
                           "meccan: 1 verse, 1 occurrence\nmedinan: 0 verses, 0 occurrences\n"
                           "\nsurah  verses  occurrences  name\n"
                           "    1       1            1  الفاتحة\n"
                           "\njuz  occurrences\n"
                           "  1            1\n")
                + [] {
                      QString rest;
                      // The surah filter leaves the other juz in the table with zeros. For juz 2
                      // the number is padded to three columns, then twelve spaces and the 0 fill
                      // the 16 columns of the heading.
                      for (int juz = 2; juz <= 30; ++juz)
                          rest += QString::number(juz).rightJustified(3)
                              + QStringLiteral("            0\n");
                      return rest;
                  }());

        // No match is not an error: run() expects status 0 here as well.
        const QJsonObject none = json(
            run({QStringLiteral("stats"), QStringLiteral("#الرحمان"), QStringLiteral("--json")}));
        QCOMPARE(none.value(QStringLiteral("verses")).toInt(), 0);
        QCOMPARE(none.value(QStringLiteral("per_surah")).toArray().size(), 0);
        const QJsonObject first
            = none.value(QStringLiteral("suggestions")).toArray().first().toObject();
        // The suggestion keeps the # of the query, so it can be used as it stands and still asks
        // for a whole word.
        QCOMPARE(first.value(QStringLiteral("text")).toString(), QStringLiteral("#الرحمن"));
        // The count beside a suggestion must be what a search for that suggestion really finds.
        QCOMPARE(first.value(QStringLiteral("verses")).toInt(),
                 json(run({QStringLiteral("search"), QStringLiteral("#الرحمن"), QStringLiteral("--json")}))
                     .value(QStringLiteral("rows"))
                     .toArray()
                     .size());
        const QString tried = QString::fromUtf8(run({QStringLiteral("stats"), QStringLiteral("الرحمان")}));
        QVERIFY2(tried.endsWith(QStringLiteral("\nnothing matches; try:\n  الرحمن  (48 verses)\n")),
                 qPrintable(tried));
        // A suggestion with a single verse covers the singular form, "1 verse".
        const QString once = QString::fromUtf8(run({QStringLiteral("stats"), QStringLiteral("فسيكفيكهن")}));
        QVERIFY2(once.endsWith(QStringLiteral("\nnothing matches; try:\n  فسيكفيكهم  (1 verse)\n")),
                 qPrintable(once));
    }

    void refusals_data()
    {
        // args is the full command line. message is the start of the error text after the
        // "nurvelo-cli: " prefix, which the test adds.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no query") << QStringList{"stats"} << "wrong number of arguments for \"stats\"";
        QTest::newRow("no such surah") << QStringList{"stats", "x", "--surah", "115"}
                                       << "Invalid surah number. Must be between 1-114";
        // stats takes --surah and --json only; a translation search is search --in.
        QTest::newRow("a juz") << QStringList{"stats", "x", "--juz", "1"}
                               << "stats does not take --juz";
        QTest::newRow("in a translation")
            << QStringList{"stats", "mercy", "--in", "en"} << "stats does not take --in";
        QTest::newRow("with a translation") << QStringList{"stats", "mercy", "--translation", "xx"}
                                            << "stats does not take --translation";
        QTest::newRow("empty query") << QStringList{"stats", ""} << "the query is empty";
        // The argument is not empty, but nothing is left to look for once the operators are taken
        // off, so it is refused like the empty one above.
        QTest::newRow("only operators") << QStringList{"stats", "@!"} << "the query is empty";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // Refusals exit with status 2. With another status run() returns an empty array, and the
        // prefix check fails on that too.
        QVERIFY2(run(args, 2).startsWith(("nurvelo-cli: " + message).toUtf8()),
                 qPrintable(args.join(u' ')));
    }
};

// The guiless main makes a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestCliStatistics)
#include "test_cli_statistics.moc"
