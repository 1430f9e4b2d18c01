// Which verses a recitation recites, and where it starts, with some files missing.
#include "models/recitation/recitation_plan.h"

#include <QStringList>
#include <QtTest>

namespace {

// "2:5" -> {2, 5}
VerseRef verse_of(const QString &text)
{
    // value() returns an empty string for a part that isn't there and toInt() turns that into 0,
    // so empty text gives {0, 0} instead of reading past the list.
    const QStringList parts = text.split(u':');
    return VerseRef{parts.value(0).toInt(), parts.value(1).toInt()};
}

// SkipEmptyParts makes an empty column an empty list; without it "" would yield one bogus verse
// {0, 0}.
QVector<VerseRef> verses_of(const QString &text)
{
    QVector<VerseRef> verses;
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts))
        verses << verse_of(part);
    return verses;
}

// "2:1 2:2", a basmalah before a verse marked "+"
QString text_of(const QVector<recitation_plan::Step> &steps)
{
    // An empty plan joins to "", so rows that expect no steps can leave that column empty.
    QStringList parts;
    for (const recitation_plan::Step &step : steps)
        parts << QStringLiteral("%1%2:%3")
                     .arg(step.basmalah ? QStringLiteral("+") : QString())
                     .arg(step.verse.surah)
                     .arg(step.verse.ayah);
    return parts.join(u' ');
}

// Surahs other than 1, 2 and 9 get 3 verses. The rows' expected steps and has_file both depend on
// these numbers, so change them together.
int verse_count(int surah)
{
    return surah == 1 ? 7 : surah == 2 ? 10 : surah == 9 ? 2 : 3;
}

} // namespace

// Qt Test pairs the slots by name: plan_data() fills the table, then plan() runs once for each
// row.
class TestRecitationPlan : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
};

// Every verse of surahs 1 (7 verses), 2 (10), 3 (3) and 9 (2) has a file, and every surah
// its basmalah file ("2:0"), except those in `absent`.
void TestRecitationPlan::plan_data()
{
    QTest::addColumn<QString>("kind"); // surah, listing or range
    // Verses separated by spaces; ayah 0 stands for the surah's basmalah file.
    QTest::addColumn<QString>("absent");
    QTest::addColumn<QString>("from"); // empty: no verse
    QTest::addColumn<QString>("listed");
    // Read by the range rows only; the others put 0 here.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("steps");
    // An index into the steps, not an ayah number: the two drift apart as soon as a file is
    // skipped.
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("missing");

    // Surah 2 without 2:3. 2:5 moves up to index 3 (2:1, 2:2, 2:4, 2:5), which is the start the
    // first row expects.
    const QString surah2 = QStringLiteral("+2:1 2:2 2:4 2:5 2:6 2:7 2:8 2:9 2:10");
    QTest::newRow("surah: an earlier file missing") << "surah"
                                                    << "2:3"
                                                    << "2:5"
                                                    << "" << 0 << surah2 << 3 << "";
    QTest::newRow("surah: two earlier files missing")
        << "surah"
        << "2:2 2:3"
        << "2:7"
        << "" << 0 << "+2:1 2:4 2:5 2:6 2:7 2:8 2:9 2:10" << 4 << "";
    QTest::newRow("surah: the last but one missing")
        << "surah"
        << "2:9"
        << "2:10"
        << "" << 0 << "+2:1 2:2 2:3 2:4 2:5 2:6 2:7 2:8 2:10" << 8 << "";
    // The start falls on the next verse that has a file: index 2 is 2:4.
    QTest::newRow("surah: the selected file missing") << "surah"
                                                      << "2:3"
                                                      << "2:3"
                                                      << "" << 0 << surah2 << 2 << "";
    // The basmalah goes with verse 1 and is dropped with it, though 2:0 has a file; it doesn't
    // move to 2:2.
    QTest::newRow("surah: the first file missing")
        << "surah"
        << "2:1"
        << "2:1"
        << "" << 0 << "2:2 2:3 2:4 2:5 2:6 2:7 2:8 2:9 2:10" << 0 << "";
    // Ayah 0 means no verse here, and the recitation starts at the first step.
    QTest::newRow("surah: no verse selected") << "surah"
                                              << "2:3"
                                              << "2:0"
                                              << "" << 0 << surah2 << 0 << "";
    // Eight steps and a start of 8: the start equals the number of steps, one past the last, so a
    // caller must check it before indexing.
    QTest::newRow("surah: none left from the verse")
        << "surah"
        << "2:9 2:10"
        << "2:9"
        << "" << 0 << "+2:1 2:2 2:3 2:4 2:5 2:6 2:7 2:8" << 8 << "";
    QTest::newRow("surah: no basmalah file") << "surah"
                                             << "3:0"
                                             << "3:1"
                                             << "" << 0 << "3:1 3:2 3:3" << 0 << "";
    // Nothing is absent, so has_file accepts 9:0 as well; the basmalah must be left out by the
    // plan itself.
    QTest::newRow("surah: never a basmalah in surah 9") << "surah"
                                                        << ""
                                                        << "9:1"
                                                        << "" << 0 << "9:1 9:2" << 0 << "";
    QTest::newRow("surah: no files") << "surah"
                                     << "3:1 3:2 3:3"
                                     << "3:2"
                                     << "" << 0 << "" << 0 << "";

    // 1:5 stands at both ends and the verses have gaps, so list order and verse order can't be
    // confused.
    const QString listed = QStringLiteral("1:5 2:1 2:3 3:2 1:5");
    QTest::newRow("listing: from the current verse")
        << "listing"
        << ""
        << "2:3" << listed << 0 << "1:5 +2:1 2:3 3:2 1:5" << 2 << "";
    // Without 2:0 the step 2:1 loses its mark, and index 2 is now 3:2, the next listed verse with
    // a file.
    QTest::newRow("listing: the current file missing")
        << "listing"
        << "2:3 2:0"
        << "2:3" << listed << 0 << "1:5 2:1 3:2 1:5" << 2 << "";
    // One absent file removes both entries of 1:5.
    QTest::newRow("listing: the current verse listed twice")
        << "listing"
        << "1:5"
        << "1:5" << listed << 0 << "+2:1 2:3 3:2" << 0 << "";
    // Unlike a surah, a listing with nothing left from the current verse starts again at 0, not
    // past the end.
    QTest::newRow("listing: nothing with a file from the current one")
        << "listing"
        << "3:2 1:5"
        << "3:2" << listed << 0 << "+2:1 2:3" << 0 << "";
    QTest::newRow("listing: the current verse not listed")
        << "listing"
        << ""
        << "2:2" << listed << 0 << "1:5 +2:1 2:3 3:2 1:5" << 0 << "";
    QTest::newRow("listing: no current verse") << "listing"
                                               << ""
                                               << ""
                                               << "3:2 3:3" << 0 << "3:2 3:3" << 0 << "";

    // A range stops at a gap where the other kinds skip it: six verses from 2:2 would reach 2:7,
    // but the steps end at 2:4 and 2:5 is reported.
    QTest::newRow("range: stops at a missing file") << "range"
                                                    << "2:5"
                                                    << "2:2"
                                                    << "" << 6 << "2:2 2:3 2:4" << 0 << "2:5";
    QTest::newRow("range: its first file missing") << "range"
                                                   << "2:2"
                                                   << "2:2"
                                                   << "" << 6 << "" << 0 << "2:2";
    // Running out of verses is not a missing file: only two of the six are left, and nothing is
    // reported.
    QTest::newRow("range: ends with the surah") << "range"
                                                << ""
                                                << "1:6"
                                                << "" << 6 << "1:6 1:7" << 0 << "";
    // The basmalah doesn't use up the count: two verses are still recited after it.
    QTest::newRow("range: from verse 1, its basmalah first") << "range"
                                                             << ""
                                                             << "1:1"
                                                             << "" << 2 << "+1:1 1:2" << 0 << "";
}

void TestRecitationPlan::plan()
{
    QFETCH(QString, kind);
    QFETCH(QString, absent);
    QFETCH(QString, from);
    QFETCH(QString, listed);
    QFETCH(int, count);
    const QVector<VerseRef> absent_verses = verses_of(absent);
    // Ayah 0 passes the lower bound so that basmalah files can be asked for; numbers past the
    // surah's end have no file.
    const recitation_plan::HasFile has_file = [&](const VerseRef &verse) {
        return verse.ayah >= 0 && verse.ayah <= verse_count(verse.surah)
            && !absent_verses.contains(verse);
    };
    const VerseRef start_verse = verse_of(from);
    recitation_plan::Plan plan;
    // Any kind other than "surah" and "listing" is taken as a range, so a misspelt kind would test
    // the wrong function.
    if (kind == QLatin1String("surah"))
        plan = recitation_plan::surah_from(start_verse.surah, verse_count(start_verse.surah),
                                           start_verse.ayah, has_file);
    else if (kind == QLatin1String("listing"))
        plan = recitation_plan::listing(
            verses_of(listed), from.isEmpty() ? std::nullopt : std::make_optional(start_verse),
            has_file);
    else
        plan = recitation_plan::range(start_verse, count, verse_count(start_verse.surah), has_file);

    // QTEST leaves the function at the first mismatch, so a wrong step list hides the results for
    // start and missing.
    QTEST(text_of(plan.steps), "steps");
    QTEST(plan.start, "start");
    // The null string used when nothing is missing compares equal to the "" in the table.
    QTEST(plan.missing ? QStringLiteral("%1:%2").arg(plan.missing->surah).arg(plan.missing->ayah)
                       : QString(),
          "missing");
}

// No application object is needed, since the plans are built from plain values and the has_file
// callback, without an event loop.
QTEST_APPLESS_MAIN(TestRecitationPlan)
#include "test_recitation_plan.moc"
