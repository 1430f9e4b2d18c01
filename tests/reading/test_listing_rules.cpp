// The rules of the results list that are not drawing: which row the location and the division
// keys follow, how the settings keep a listed division as the reading place, the counts of the
// status line and its messages, and which verses a recitation recites and how its status reads.
#include "models/listing/followed_row.h"
#include "models/listing/reading_place.h"
#include "models/listing/status_line.h"
#include "models/listing/verse_rows.h"
#include "models/recitation/recitation_plan.h"
#include "models/recitation/recitation_texts.h"

#include <QtTest>

// Each test is a pair: the slot ending in _data fills a table, and its partner then runs once for
// each row. Where a slot has the same name as the function it tests, the function is called with a
// leading "::", since the member would otherwise hide it. In the tables of the status counts and
// the recitation status the functions under test are called while the rows are built, and the
// partner slot only compares the two texts.
class TestListingRules : public QObject
{
    Q_OBJECT

private slots:
    void followed_row_data();
    void followed_row();
    void row_of_verse_data();
    void row_of_verse();
    void division_as_reading_place_data();
    void division_as_reading_place();
    void status_counts_data();
    void status_counts();
    void status_messages_data();
    void status_messages();
    void recitation_run_data();
    void recitation_run();
    void next_surah_data();
    void next_surah();
    void recitation_status_data();
    void recitation_status();
};

void TestListingRules::followed_row_data()
{
    // The rows as letters, "p" a pinned row on top and "v" a verse of the listed text.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("current");
    // Tells a pinned row the reader picked from one that merely became current. Only the picked
    // one is followed; otherwise the first verse of the text is taken.
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<int>("expected"); // -1 for none
    QTest::newRow("no current row: the first verse") << "ppvv" << -1 << false << 2;
    // Row 0 is pinned and was not chosen, so the answer moves on to row 2, the first "v".
    QTest::newRow("a pinned row the program placed") << "ppvv" << 0 << false << 2;
    QTest::newRow("a pinned row the reader chose") << "ppvv" << 1 << true << 1;
    QTest::newRow("a verse of the text") << "ppvv" << 3 << false << 3;
    QTest::newRow("a verse of the text, chosen") << "ppvv" << 3 << true << 3;
    QTest::newRow("no pinned rows") << "vvv" << -1 << false << 0;
    // With no verse to fall back on and no choice made, there is no row to follow.
    QTest::newRow("only pinned rows") << "pp" << 0 << false << -1;
    QTest::newRow("only pinned rows, one chosen") << "pp" << 1 << true << 1;
    QTest::newRow("empty list") << "" << -1 << false << -1;
    // Row 5 does not exist in a list of two, so it counts as no current row even though it is
    // marked as chosen. The answer is the first verse, row 1.
    QTest::newRow("current past the end") << "pv" << 5 << true << 1;
}

void TestListingRules::followed_row()
{
    QFETCH(QString, rows);
    QFETCH(int, current);
    QFETCH(bool, chosen);
    QFETCH(int, expected);
    // The lambda reads the letter at the row it is given, so it may only be asked about rows below
    // rows.size().
    const std::optional<int> row
        = ::followed_row(rows.size(), current, chosen, [&](int r) { return rows.at(r) == u'p'; });
    QCOMPARE(row.value_or(-1), expected);
}

// Lets the enum be the type of a table column. It stands at file level and ahead of the addColumn
// call that needs it.
Q_DECLARE_METATYPE(PinnedRows)

void TestListingRules::row_of_verse_data()
{
    // The rows as "surah:ayah", a leading "p" for a pinned copy on top.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<PinnedRows>("pinned");
    QTest::addColumn<int>("count"); // -1 for all rows
    QTest::addColumn<int>("expected"); // -1 for none
    // Counted from 0, verse 2:5 is here twice: pinned in row 0 and as part of the text in row 3.
    // The rows using this list differ only in which of the two they may find.
    const QString listed = QStringLiteral("p2:5 p1:1 2:4 2:5 2:6");
    QTest::newRow("pinned copy first") << listed << PinnedRows::Include << -1 << 0;
    QTest::newRow("pinned copy skipped") << listed << PinnedRows::Skip << -1 << 3;
    QTest::newRow("only the pinned copy") << listed << PinnedRows::Only << -1 << 0;
    QTest::newRow("no pinned copy of it") << "p1:1 2:5" << PinnedRows::Only << -1 << -1;
    QTest::newRow("only a pinned copy, skipped") << "p2:5 2:4" << PinnedRows::Skip << -1 << -1;
    // The ayah alone is not enough: row 0 is also an ayah 5, but of surah 3, so row 1 is the
    // match.
    QTest::newRow("same ayah of another surah") << "3:5 2:5" << PinnedRows::Include << -1 << 1;
    // A count of 3 looks at rows 0 to 2 only, and the unpinned 2:5 is row 3. The next case raises
    // the count to 4 and finds it.
    QTest::newRow("past the rows shown") << listed << PinnedRows::Skip << 3 << -1;
    QTest::newRow("the last row shown") << listed << PinnedRows::Skip << 4 << 3;
    // A count larger than the list is held to the list's own length instead of reading past it.
    QTest::newRow("count past the end") << listed << PinnedRows::Skip << 99 << 3;
    QTest::newRow("empty list") << "" << PinnedRows::Include << -1 << -1;
}

void TestListingRules::row_of_verse()
{
    QFETCH(QString, rows);
    QFETCH(PinnedRows, pinned);
    QFETCH(int, count);
    QFETCH(int, expected);
    VerseResults results;
    // The token is a copy because its "p" is cut off below. Skipping empty parts makes the empty
    // text give no rows instead of one blank row.
    for (QString token : rows.split(u' ', Qt::SkipEmptyParts)) {
        VerseResult row;
        row.is_pinned = token.startsWith(u'p');
        // The "p" must go before the numbers are read: "p2" is not a number and toInt() would give
        // 0.
        if (row.is_pinned)
            token.remove(0, 1);
        row.surah = token.section(u':', 0, 0).toInt();
        row.ayah = token.section(u':', 1, 1).toInt();
        results.append(row);
    }
    // The verse looked for is 2:5 in every case; the tables vary what surrounds it.
    QCOMPARE(::row_of_verse(results, 2, 5, pinned, count).value_or(-1), expected);
}

using Division = std::optional<std::pair<DivisionKind, int>>;
// The alias is needed because the comma inside the pair's type would split it into two macro
// arguments.
Q_DECLARE_METATYPE(Division)

void TestListingRules::division_as_reading_place_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Division>("division");
    // The stored form is the kind's word, one blank and the number.
    QTest::newRow("juz") << "juz 30" << Division(std::pair{DivisionKind::Juz, 30});
    QTest::newRow("quarter") << "quarter 19" << Division(std::pair{DivisionKind::Quarter, 19});
    QTest::newRow("page") << "page 604" << Division(std::pair{DivisionKind::Page, 604});
    QTest::newRow("hizb") << "hizb 1" << Division(std::pair{DivisionKind::Hizb, 1});
    QTest::newRow("manzil") << "manzil 7" << Division(std::pair{DivisionKind::Manzil, 7});
    QTest::newRow("none") << "" << Division();
    // Edited by hand: nothing rather than a guess.
    QTest::newRow("no number") << "juz" << Division();
    // Divisions are numbered from 1, so 0 names none and is refused like a negative number.
    QTest::newRow("zero") << "juz 0" << Division();
    QTest::newRow("negative") << "page -3" << Division();
    QTest::newRow("unknown kind") << "surah 2" << Division();
    // The whole text must fit the form. Reading "juz 3" and dropping the rest would be a guess.
    QTest::newRow("extra words") << "juz 3 4" << Division();
    QTest::newRow("not a number") << "juz three" << Division();
}

void TestListingRules::division_as_reading_place()
{
    QFETCH(QString, text);
    QFETCH(Division, division);
    // Comparing the optionals covers both sides at once: a division where none is expected fails,
    // and so does the reverse.
    QCOMPARE(reading_place::division_of(text), division);
    // What is kept reads back as itself.
    if (division)
        QCOMPARE(reading_place::division_text(division), text);
}

void TestListingRules::status_counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The count's text is made once and handed to permanent_text below, which adds to it.
    const QString count = status_line::results_count(75);
    QTest::newRow("count") << count << QStringLiteral("75 نتائج");
    QTest::newRow("occurrences") << status_line::permanent_text(count, 79, {})
                                 << QStringLiteral("75 نتائج،  تكررت 79 مرة");
    // A recitation text takes the place of the occurrences although 79 of them are passed, so the
    // two are not shown together.
    QTest::newRow("recitation in place of the occurrences")
        << status_line::permanent_text(count, 79, QStringLiteral("x"))
        << QStringLiteral("75 نتائج، x");
    // With zero occurrences and no recitation, the count stays as it is, without a trailing comma.
    QTest::newRow("nothing else") << status_line::permanent_text(count, 0, {}) << count;
}

void TestListingRules::status_counts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestListingRules::status_messages_data()
{
    // Steps separated by "|": "p TEXT" sets the permanent text, "m TEXT TIMEOUT KIND" shows a
    // message (kinds S, I, E, C), "e" ends the message, "w" waits for a timed message to end,
    // "s MS" lets the event loop run that long.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("ended"); // message_ended signals
    const QString none;
    QTest::newRow("a timed message gives way to the permanent text") << "p 7|m hi 20 S|w"
                                                                     << "7" << none << 1;
    // Setting the permanent text neither ends the message nor gets lost: 8 is kept while "hi"
    // shows and appears when its 20 ms are over.
    QTest::newRow("the permanent text changed under a message shows after it")
        << "p 7|m hi 20 E|p 8|w"
        << "8" << none << 1;
    // The first message would end after 20 ms, and the wait of 80 ms goes well past that. "b" must
    // still be there, and no end is counted, since replacing a message does not end it.
    QTest::newRow("a message without time is not ended by the timer of the one it replaced")
        << "p 7|m a 20 S|m b 0 I|s 80"
        << "b"
        << "background: #2196F3; color: white;" << 0;
    // Both 0 and a negative timeout keep the message until it is ended. They differ in the text
    // colour: white for 0 and black for -1.
    QTest::newRow("a negative timeout keeps the message, in black text")
        << "m k -1 E|s 60"
        << "k"
        << "background: red; color: black;" << 0;
    QTest::newRow("ending without a message ends nothing") << "p x|e"
                                                           << "x" << none << 0;
    QTest::newRow("ending a lasting message") << "p x|m s 0 S|e"
                                              << "x" << none << 1;
    QTest::newRow("ending twice ends once") << "p x|m s 5000 S|e|e"
                                            << "x" << none << 1;
    // The message is ended by hand before its 30 ms are over. The 80 ms that follow would bring a
    // second message_ended if the old timer still had effect.
    QTest::newRow("a timed message, then the end before its time") << "p x|m s 30 S|e|s 80"
                                                                   << "x" << none << 1;
    // The 5000 ms are there only so that the message is still showing when the checks run.
    QTest::newRow("success") << "m a 5000 S"
                             << "a"
                             << "background: #4CAF50; color: black;" << 0;
    QTest::newRow("critical") << "m a 5000 C"
                              << "a"
                              << "background: #B71C1C; color: black;" << 0;
    QTest::newRow("a search under way") << "m a 0 S"
                                        << "a"
                                        << "background: #4CAF50; color: white;" << 0;
}

void TestListingRules::status_messages()
{
    QFETCH(QString, steps);
    QFETCH(QString, text);
    QFETCH(QString, style);
    QFETCH(int, ended);
    // Each row gets its own line, so no message or timer carries over from the row before.
    StatusLine line;
    int ends = 0;
    // The check inside the handler pins an order: the line must leave its message before it sends
    // the signal. A failing QVERIFY leaves only the lambda, but the test is still marked as
    // failed.
    connect(&line, &StatusLine::message_ended, this, [&] {
        ++ends;
        QVERIFY(!line.message_active()); // the line is back on its permanent text
    });
    const QHash<QString, MessageKind> kinds{{QStringLiteral("S"), MessageKind::Success},
                                            {QStringLiteral("I"), MessageKind::Info},
                                            {QStringLiteral("E"), MessageKind::Error},
                                            {QStringLiteral("C"), MessageKind::Critical}};
    // Steps are cut at "|" and then at blanks, so a text in the table has to be a single word
    // without either sign.
    for (const QString &step : steps.split(QLatin1Char('|'))) {
        const QStringList word = step.split(QLatin1Char(' '));
        if (word[0] == u"p") {
            line.set_permanent_text(word[1]);
        } else if (word[0] == u"m") {
            line.show_message(word[1], word[2].toInt(), kinds.value(word[3]));
            // Checked before the event loop runs again, so the message has to be shown within the
            // call itself.
            QCOMPARE(line.text(), word[1]);
            QCOMPARE(line.kind(), kinds.value(word[3]));
        } else if (word[0] == u"e") {
            line.end_message();
        } else if (word[0] == u"w") {
            // Runs the event loop until the message is over, which lets its timer fire. A plain
            // check would look too early.
            QTRY_VERIFY(!line.message_active());
        } else {
            QTest::qWait(word[1].toInt());
        }
    }
    QCOMPARE(line.text(), text);
    QCOMPARE(line.style_sheet(), style);
    // An empty expected style also means that no message may be active at the end of the row.
    QCOMPARE(line.message_active(), !style.isEmpty());
    QCOMPARE(ends, ended);
}

void TestListingRules::recitation_run_data()
{
    QTest::addColumn<int>("ayah");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("verses");
    QTest::addColumn<int>("expected");
    QTest::newRow("inside the surah") << 2 << 6 << 286 << 6;
    // From verse 3 of 7 there are 7 - 3 + 1 = 5 verses left, fewer than the 6 asked for, so the
    // run stops at the end of the surah.
    QTest::newRow("near its end") << 3 << 6 << 7 << 5;
    QTest::newRow("its last verse") << 7 << 6 << 7 << 1;
    QTest::newRow("past its end") << 8 << 6 << 7 << 0;
    QTest::newRow("no such surah") << 1 << 6 << 0 << 0;
    // Verse 0 is refused and gives an empty run; it is not moved up to verse 1.
    QTest::newRow("verse 0") << 0 << 6 << 7 << 0;
}

void TestListingRules::recitation_run()
{
    QFETCH(int, ayah);
    QFETCH(int, count);
    QFETCH(int, verses);
    QFETCH(int, expected);
    QCOMPARE(recitation_plan::run_length(ayah, count, verses), expected);
}

void TestListingRules::next_surah_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<QList<int>>("with_files");
    QTest::addColumn<int>("expected");
    QTest::newRow("the next one") << 2 << QList<int>{2, 3} << 3;
    QTest::newRow("over surahs without files") << 2 << QList<int>{2, 18} << 18;
    // The search goes on from 114 to 1.
    QTest::newRow("after the last, the first") << 114 << QList<int>{1, 114} << 1;
    // Starting after 5, the search passes 6 to 114, then 1 to 3, and finds 4 as the last surah it
    // can try.
    QTest::newRow("round to one before") << 5 << QList<int>{4, 5} << 4;
    // The surah just recited does not count as its own next one. The result 0 stands for none, as
    // surahs are numbered from 1.
    QTest::newRow("no other surah") << 2 << QList<int>{2} << 0;
    QTest::newRow("none at all") << 2 << QList<int>{} << 0;
    // Starting from 0 makes 1 the first surah tried, and the search must reach 114 itself.
    QTest::newRow("from none") << 0 << QList<int>{114} << 114;
}

void TestListingRules::next_surah()
{
    QFETCH(int, surah);
    QFETCH(QList<int>, with_files);
    QFETCH(int, expected);
    QCOMPARE(recitation_plan::next_surah(surah, 114, [&](int s) { return with_files.contains(s); }),
             expected);
}

void TestListingRules::recitation_status_data()
{
    using recitation_texts::Playing;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The cases below copy this verse or one another and change a few fields, so each expected
    // text differs just by what those fields add. Ayah 3, position 2 and total 6 are all
    // different, so swapped numbers would show.
    Playing verse;
    verse.ayah = 3;
    verse.chapter = QStringLiteral("البقرة");
    verse.position = 2;
    verse.total = 6;
    const QString line = QStringLiteral("<span dir='rtl' style='text-align: right'> إستماع إلى "
                                        "الآية 3   من سورة البقرة  2/6</span>");
    QTest::newRow("verse") << recitation_texts::status(verse) << line;
    // The flag alone changes the text: ayah 3 and position 2/6 are still set in the copy, but do
    // not appear.
    Playing basmalah = verse;
    basmalah.basmalah = true;
    QTest::newRow("basmalah") << recitation_texts::status(
        basmalah) << QStringLiteral("<span dir='rtl'>إستماع إلى البسملة من سورة البقرة</span>");
    Playing counted = verse;
    counted.repeating = true;
    counted.cycle = 2;
    counted.cycles = 5;
    QTest::newRow("counted repeat")
        << recitation_texts::status(counted) << line + QStringLiteral(" repeating (2/5) ");
    // A cycles value of 0 means repeating without end, so the text names the current cycle and
    // gives no total.
    Playing endless = counted;
    endless.cycles = 0;
    endless.cycle = 3;
    QTest::newRow("endless repeat")
        << recitation_texts::status(endless) << line + QStringLiteral(" repeating (cycle 3) ");
    // Pausing adds a sign in front and leaves the rest, the repeat included, as it was.
    Playing paused = endless;
    paused.paused = true;
    QTest::newRow("paused") << recitation_texts::status(paused)
                            << QStringLiteral("⏸ Paused · ") + line
            + QStringLiteral(" repeating (cycle 3) ");
}

void TestListingRules::recitation_status()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// The status line's timers need an event loop, which the core application gives. Nothing here
// draws, so no GUI application is made.
QTEST_GUILESS_MAIN(TestListingRules)
#include "test_listing_rules.moc"
