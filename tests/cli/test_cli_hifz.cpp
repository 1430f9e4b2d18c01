// nurvelo-cli hifz over the shipped divisions and a store in a temporary folder: a juz added and
// graded over simulated days, the due list against the schedule the core computes from the same
// store, a grade taken back, the history, and the refusals with their exit status.
#include "cli/cli_app.h"
#include "models/database/db_manager.h"
#include "models/database/store_lock.h"
#include "models/hifz/hifz_board.h"
#include "utils/settings.h"

#include <QtTest>

namespace {

// What one call of the program leaves behind. CliApp::run returns the status and fills both byte
// arrays through references, so a test can compare each on its own.
struct Run
{
    int status = 0;
    QByteArray out;
    QByteArray err;
};

// One store for the length of a test: the folder is made with the object and removed with it, so
// calls on the same Cli build on each other's writes and a second Cli starts from an empty folder.
class Cli
{
public:
    // Splits the line at spaces, so no argument written in a test may hold one. The folder is
    // added after the split as an argument of its own, which keeps a temporary path whole whatever
    // characters it has.
    Run operator()(const QString &line) const
    {
        QStringList args = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        args << QStringLiteral("--data") << m_dir.path();
        Run run;
        run.status = CliApp::run(args, run.out, run.err);
        return run;
    }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Pages in the order of the JSON rows, since the tests check the order too. Output that does not
// parse gives an empty list rather than an error, so callers compare against a size or a full
// list.
QVector<int> due_pages(const QByteArray &json)
{
    QVector<int> pages;
    for (const QJsonValue &row :
         QJsonDocument::fromJson(json).object().value(QStringLiteral("due")).toArray())
        pages << row.toObject().value(QStringLiteral("page")).toInt();
    return pages;
}

} // namespace

// Qt Test runs each private slot as a test, except initTestCase, which comes first, and the _data
// slots, which only supply rows to the slot of the same name.
class TestCliHifz : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves the QStandardPaths locations away from the user's own, so it has to be on
    // before the first command runs.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // One store carried through all the steps: each expected list rests on the grades given before
    // it, so a step cannot be moved or dropped alone. Explicit dates keep the schedule apart from
    // the day the test runs.
    void a_juz_over_several_days()
    {
        Cli cli;
        Run run = cli("hifz add --juz 30 --date 2026-03-01T07:00");
        QCOMPARE(run.status, 0);
        // Both ends count: 604 - 582 + 1 = 23 pages.
        QCOMPARE(run.out, QByteArray("juz 30: pages 582-604, 23 added, 0 memorized already\n"));
        // The surah's only page came in with the juz, so adding it again counts it as memorized
        // and leaves the total as it was.
        QCOMPARE(cli("hifz add --surah 114 --date 2026-03-01T07:00").out,
                 QByteArray("surah 114: pages 604-604, 0 added, 1 memorized already\n"));
        QCOMPARE(cli("hifz add --page 1 --date 2026-03-01T07:00").status, 0);

        // Added pages are due the day they were added.
        run = cli("hifz due --date 2026-03-01 --json");
        QCOMPARE(run.status, 0);
        // 23 pages of the juz and page 1; surah 114 brought no new page.
        QCOMPARE(due_pages(run.out).size(), 24);
        // Page 1 was added last and still comes first, so the list does not follow the order of
        // adding.
        QCOMPARE(due_pages(run.out).first(), 1);

        // Day 0: every page of the juz good, 582 easy; day 3: the goods are due, 583 forgotten.
        for (int page = 582; page <= 604; ++page) {
            // The minute is the page less 570, from 12 for page 582 to 34 for page 604: two digits
            // throughout, so the time needs no padding, and no two pages share a minute.
            run = cli(QStringLiteral("hifz grade %1 %2 --date 2026-03-01T08:%3")
                          .arg(page)
                          .arg(page == 582 ? 4 : 3)
                          .arg(page - 570));
            QCOMPARE(run.status, 0);
        }
        // The variable still holds the reply to the loop's last call, a good for page 604: March
        // 1st and 3 days is the 4th.
        QCOMPARE(run.out, QByteArray("page 604: next review on 2026-03-04 (in 3 days)\n"));
        // Graded again on the very day it was due, the page comes back the next day instead of
        // after a longer interval.
        QCOMPARE(cli("hifz grade 583 1 --date 2026-03-04T09:00").out,
                 QByteArray("page 583: next review on 2026-03-05 (in 1 days)\n"));
        // A second good, given on the due day, stretches the interval from 3 days to 11: March 4th
        // becomes the 15th.
        QCOMPARE(cli("hifz grade 584 3 --date 2026-03-04T09:01").out,
                 QByteArray("page 584: next review on 2026-03-15 (in 11 days)\n"));

        // This output is compared with the board further down, so nothing may assign to the
        // variable before then.
        run = cli("hifz due --date 2026-03-05 --json");
        const QJsonObject doc = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(doc.value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-05"));
        const QJsonArray due = doc.value(QStringLiteral("due")).toArray();
        // Page 1 (never graded, 4 days overdue) first, then the pages a day overdue, then 583.
        QCOMPARE(due.first().toObject().value(QStringLiteral("page")).toInt(), 1);
        // A page without a grade has no strength to report. A missing key would read as undefined,
        // for which isNull() is false, so this also requires the key to be written with null.
        QVERIFY(due.first().toObject().value(QStringLiteral("strength")).isNull());
        // 583 and 584 were graded again on the 4th and 582 was easy, which leaves 585 as the
        // lowest of the pages that are one day overdue.
        const QJsonObject p585 = due.at(1).toObject();
        QCOMPARE(p585.value(QStringLiteral("page")).toInt(), 585);
        QCOMPARE(p585.value(QStringLiteral("surah")).toInt(), 80);
        QCOMPARE(p585.value(QStringLiteral("surah_name")).toString(), QStringLiteral("عبس"));
        QCOMPARE(p585.value(QStringLiteral("juz")).toInt(), 30);
        // Due on the 4th and asked about on the 5th gives 1 day overdue, while the days since the
        // review count from the grade on the 1st.
        QCOMPARE(p585.value(QStringLiteral("days_overdue")).toInt(), 1);
        QCOMPARE(p585.value(QStringLiteral("days_since_review")).toInt(), 4);
        // R(4, 3.173) = (1 + 19/81 * 4 / 3.173)^-0.5 = 0.879...
        QCOMPARE(p585.value(QStringLiteral("strength")).toInt(), 88);
        QCOMPARE(p585.value(QStringLiteral("state")).toString(), QStringLiteral("overdue"));
        // 583 is due on this very day, so it has 0 days overdue and sorts behind the rest. Its
        // state comes from the last grade, again, and not from lateness.
        const QJsonObject last = due.last().toObject();
        QCOMPARE(last.value(QStringLiteral("page")).toInt(), 583);
        QCOMPARE(last.value(QStringLiteral("state")).toString(), QStringLiteral("forgotten"));
        QCOMPARE(last.value(QStringLiteral("days_overdue")).toInt(), 0);
        // Page 1, the 20 pages from 585 to 604, and 583.
        QCOMPARE(due.size(), 1 + 20 + 1); // not 582 (easy) nor 584 (good again)

        // The same list as the core computes from the store.
        const HifzBoard board = HifzBoard::load(DbManager(cli.folder()));
        QVector<int> expected;
        // The board is asked for the same day as the command; another date would change both the
        // pages and their order.
        for (const PageStatus &status : board.due(QDate(2026, 3, 5)))
            expected << status.page;
        // Vectors are equal only element by element, so this checks the order as well as the set
        // of pages.
        QCOMPARE(due_pages(run.out), expected);

        // The plain form: the same rows, one per line.
        run = cli("hifz due --date 2026-03-05");
        // Each row ends in a newline, so the split leaves one empty piece after the last: 22 rows
        // give 23 pieces.
        const QList<QByteArray> lines = run.out.split('\n');
        QCOMPARE(lines.size(), due.size() + 1);
        // The columns are page, surah, its name, juz, strength, days since the last review, days
        // overdue and the due day, with the values the JSON gave for 585.
        QCOMPARE(QString::fromUtf8(lines.at(1)),
                 QStringLiteral("585\t80\tعبس\t30\t88%\t4\t1\t2026-03-04"));
        // Without a grade both the strength and the days since a review are a dash; the 4 days
        // overdue count from the day the page was added.
        QCOMPARE(QString::fromUtf8(lines.at(0)),
                 QStringLiteral("1\t1\tالفاتحة\t1\t-\t-\t4\t2026-03-01"));

        // Taking back the mistaken again: 583 is due as after its first grade.
        run = cli("hifz undo 583");
        QCOMPARE(run.status, 0);
        // The undone grade is named with its time, and the schedule falls back to the first grade:
        // good on the 1st, due on the 4th. No --date is given here, so the comparison stops at the
        // due day.
        QVERIFY(run.out.startsWith("page 583: took back the grade 1 (again) of 2026-03-04T09:00\n"
                                   "page 583: next review on 2026-03-04"));
        run = cli("hifz due --date 2026-03-05 --json");
        // The count stays at 22, because 583 was due before the undo as well. Only its place
        // changes: now one day overdue like 585, it goes ahead of it as the lower page.
        QCOMPARE(due_pages(run.out).size(), 22);
        QCOMPARE(due_pages(run.out).at(1), 583);

        run = cli("hifz history 584");
        // Oldest first: time, grade, its name, the interval in days and the day it leads to. The
        // minute 14 is 584 - 570 from the loop above.
        QCOMPARE(run.out,
                 QByteArray("2026-03-01T08:14\t3\tgood\t3\t2026-03-04\n"
                            "2026-03-04T09:01\t3\tgood\t11\t2026-03-15\n"));
        run = cli("hifz history 584 --json");
        const QJsonObject history = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(history.value(QStringLiteral("added")).toString(),
                 QStringLiteral("2026-03-01T07:00"));
        // Comparing JSON values also compares their types, so an interval written as the string
        // "11" would fail.
        QCOMPARE(history.value(QStringLiteral("grades"))
                     .toArray()
                     .at(1)
                     .toObject()
                     .value(QStringLiteral("interval")),
                 QJsonValue(11));
        // Page 100 was never added to this store: its history is empty output, not an error
        // message on the output.
        QCOMPARE(cli("hifz history 100").out, QByteArray());

        run = cli("hifz progress --date 2026-03-05 --json");
        QCOMPARE(run.status, 0);
        const QJsonObject progress = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(progress.value(QStringLiteral("memorized")).toInt(), 24);
        const QJsonObject states = progress.value(QStringLiteral("states")).toObject();
        // Page 1, 583 since its undo, and the 20 pages from 585 to 604.
        QCOMPARE(states.value(QStringLiteral("overdue")).toInt(), 22);
        // 582 after its easy and 584 after its second good; neither is due on the 5th.
        QCOMPARE(states.value(QStringLiteral("learning")).toInt(), 2);
        // 604 pages less the 24 memorized.
        QCOMPARE(states.value(QStringLiteral("not-memorized")).toInt(), 580);
        // Reviews on March 1st and 4th: on the 5th the streak is the 4th alone.
        QCOMPARE(progress.value(QStringLiteral("streak")).toInt(), 1);
        // The array starts at juz 1, so index 29 is juz 30 and index 0 holds page 1.
        const QJsonArray juz = progress.value(QStringLiteral("juz")).toArray();
        QCOMPARE(juz.size(), 30);
        QCOMPARE(juz.at(29).toObject().value(QStringLiteral("memorized")).toInt(), 23);
        QCOMPARE(juz.at(29).toObject().value(QStringLiteral("pages")).toInt(), 23);
        QCOMPARE(juz.at(0).toObject().value(QStringLiteral("memorized")).toInt(), 1);
        run = cli("hifz progress --date 2026-03-05");
        QVERIFY(run.out.startsWith("memorized: 24 of 604 pages\nnot-memorized: 580\n"));
        QVERIFY(run.out.contains("streak: 1 days\n"));
        // One fewer than the 22 overdue in all, since page 1 counts under juz 1.
        QVERIFY(run.out.contains("juz 30: 23 of 23 pages memorized (learning 2, strong 0, due 0, "
                                 "overdue 21, forgotten 0)\n"));
    }

    // Each row is a line to refuse and a piece of its message. The rows run against the store that
    // refusals() prepares, where page 7 has one grade, at 08:00 on 2026-03-01.
    void refusals_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");

        QTest::newRow("page 0") << "hifz grade 0 3"
                                << "the page must be between 1 and 604";
        QTest::newRow("page 605") << "hifz history 605"
                                  << "the page must be between 1 and 604";
        QTest::newRow("page word") << "hifz undo x"
                                   << "the page must be a whole number";
        QTest::newRow("add page 605") << "hifz add --page 605"
                                      << "between 1 and 604";
        QTest::newRow("add surah 115") << "hifz add --surah 115"
                                       << "between 1 and 114";
        QTest::newRow("add juz 31") << "hifz add --juz 31"
                                    << "between 1 and 30";
        QTest::newRow("add two") << "hifz add --juz 3 --page 4"
                                 << "one of --page N";
        QTest::newRow("grade 0") << "hifz grade 5 0"
                                 << "the grade must be 1 (again)";
        QTest::newRow("grade 5") << "hifz grade 5 5"
                                 << "the grade must be 1 (again)";
        // Well formed, but February has no 30th: the day has to exist, not only look like one.
        QTest::newRow("no day") << "hifz due --date 2026-02-30"
                                << "--date must be a day";
        QTest::newRow("short day") << "hifz due --date 2026-3-1"
                                   << "--date must be a day";
        // Here a time is too much, while for grade in the rows below a day alone is too little.
        QTest::newRow("time as day") << "hifz due --date 2026-03-01T08:00"
                                     << "--date must be";
        QTest::newRow("bad hour") << "hifz grade 5 3 --date 2026-03-01T25:00"
                                  << "--date must be a local time";
        QTest::newRow("day as time") << "hifz grade 5 3 --date 2026-03-01"
                                     << "--date must be a local time";
        // One minute before the grade already in the store.
        QTest::newRow("clock set back") << "hifz grade 7 3 --date 2026-03-01T07:59"
                                        << "is the clock set back?";
        // An equal time is refused too: a grade has to be later than the last one by at least a
        // minute, the finest step the argument is written in.
        QTest::newRow("same minute") << "hifz grade 7 2 --date 2026-03-01T08:00"
                                     << "cannot follow it";
        QTest::newRow("nothing to undo") << "hifz undo 8"
                                         << "page 8 has no grade to take back";
        QTest::newRow("no command") << "hifz"
                                    << "hifz needs what to do";
        QTest::newRow("unknown") << "hifz review"
                                 << "unknown hifz command";
        QTest::newRow("option") << "hifz grade 5 3 --json"
                                << "hifz grade does not take --json";
        QTest::newRow("arguments") << "hifz grade 5"
                                   << "wrong number of arguments";
    }

    // Runs once per row, each time in a fresh store. A refusal has to give status 2, a message on
    // the error side alone, and a store left as it was.
    void refusals()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        Cli cli;
        QCOMPARE(cli("hifz grade 7 3 --date 2026-03-01T08:00").status, 0);
        // Taken through the command itself, so the comparison below covers the card's added time
        // and its grades together.
        const QByteArray before = cli("hifz history 7 --json").out;
        const Run run = cli(line);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(cli("hifz history 7 --json").out, before);
        // The history of page 7 would not show a card made for another page, such as page 5 in the
        // grade rows; the count does.
        QCOMPARE(DbManager(cli.folder()).get_hifz_cards().size(), 1);
    }

    // The desired retention is the window's setting: the command line schedules by it too.
    void retention_is_the_setting()
    {
        // The setting is made before the first grade, so both reviews are scheduled at 0.80.
        Cli cli;
        AppSettings settings;
        settings.set(review_schedule::retention_setting(), 0.8);
        QCOMPARE(cli("hifz grade 9 3 --date 2026-03-01T08:00").status, 0);
        // Stability 10.74 days: 11 days at 0.90, 26 at 0.80 (see the schedule's table).
        QCOMPARE(cli("hifz grade 9 3 --date 2026-03-04T08:00").out,
                 QByteArray("page 9: next review on 2026-03-30 (in 26 days)\n"));
        QCOMPARE(QJsonDocument::fromJson(cli("hifz due --json").out)
                     .object()
                     .value(QStringLiteral("retention"))
                     .toDouble(),
                 0.8);
        // A value that is no number falls back to 0.90: the grade that was answered with 26 days
        // is now listed with 11. Intervals in the history therefore follow the setting at the time
        // of reading.
        settings.set(review_schedule::retention_setting(), QStringLiteral("much"));
        QCOMPARE(cli("hifz history 9").out.split('\n').at(1),
                 QByteArray("2026-03-04T08:00\t3\tgood\t11\t2026-03-15"));
        // The settings are not tied to this test's folder, so the value is cleared before the next
        // test schedules anything.
        settings.set(review_schedule::retention_setting(), QVariant());
    }

    // A write waits for no one: while another program holds the folder, nothing is written.
    void writes_take_the_lock()
    {
        // The first grade has to go in before the lock is taken; it is what the last two counts
        // expect to find, alone.
        Cli cli;
        QCOMPARE(cli("hifz grade 7 3 --date 2026-03-01T08:00").status, 0);
        StoreLock lock(cli.folder());
        QCOMPARE(lock.acquire(), StoreLock::State::Held);
        // One command for each way to write: a grade, an undo and an add. The grade is late enough
        // to be accepted otherwise, so the lock is what stops it.
        for (const char *line :
             {"hifz grade 7 3 --date 2026-03-04T08:00", "hifz undo 7", "hifz add --juz 1"}) {
            const Run run = cli(QLatin1String(line));
            QCOMPARE(run.status, 2);
            QVERIFY2(run.err.contains("nothing was changed"), run.err.constData());
        }
        // Reading goes on.
        QCOMPARE(cli("hifz due --date 2026-03-04 --json").status, 0);
        lock.release();
        // Still one grade, so neither the second grade nor the undo got through, and below still
        // one card, so no page of juz 1 was added.
        QCOMPARE(DbManager(cli.folder()).get_hifz_grades().size(), 1);
        QCOMPARE(DbManager(cli.folder()).get_hifz_cards().size(), 1);
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCliHifz)
#include "test_cli_hifz.moc"
