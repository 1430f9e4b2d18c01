// The review schedule against the formulas of the reference note: each row is a sequence of
// grades on days counted from the first, and the state it must end in. The expected figures were
// worked out from the note's formulas on their own, not by this program.
#include "models/hifz/hifz_board.h"
#include "models/hifz/review_schedule.h"

#include <QtTest>

namespace {

const QDate day0(2026, 3, 1);

// "0:3 3:3 400:1" = good on day 0, good on day 3, again on day 400 (at 08:00, or at the
// given minute "0@21:30:3").
PageGrades grades_of(const QString &text)
{
    PageGrades grades;
    for (const QString &step : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = step.split(QLatin1Char(':'));
        QString day = parts.at(0);
        QTime time(8, 0);
        if (day.contains(QLatin1Char('@'))) {
            time = QTime(day.section(QLatin1Char('@'), 1).toInt(), parts.at(1).toInt());
            day = day.section(QLatin1Char('@'), 0, 0);
        }
        grades.append({QDateTime(day0.addDays(day.toInt()), time), parts.last().toInt()});
    }
    return grades;
}

} // namespace

class TestReviewSchedule : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<QString>("grades");
        QTest::addColumn<double>("retention");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("due"); // days after day 0

        // The note's worked example: S = 3.173, D ≈ 5.2824, next review on day 3.
        QTest::newRow("first good") << "0:3" << 0.9 << 3.173 << 5.282434 << 3 << 3;
        // An interval below one day is still one day.
        QTest::newRow("first again") << "0:1" << 0.9 << 0.40255 << 7.1949 << 1 << 1;
        QTest::newRow("first hard") << "0:2" << 0.9 << 1.18385 << 6.488305 << 1 << 1;
        QTest::newRow("first easy") << "0:4" << 0.9 << 15.69105 << 3.224502 << 16 << 16;
        QTest::newRow("good on time") << "0:3 3:3" << 0.9 << 10.738926 << 5.272968 << 11 << 14;
        QTest::newRow("three goods") << "0:3 3:3 14:3" << 0.9 << 34.577624 << 5.263545 << 35 << 49;
        QTest::newRow("hard then easy") << "0:2 1:4" << 0.9 << 7.944969 << 5.906082 << 8 << 9;
        QTest::newRow("good late") << "0:3 30:3" << 0.9 << 45.445656 << 5.272968 << 45 << 75;
        // Forgotten after a long gap: the new stability is never above the old one.
        QTest::newRow("again after a long gap")
            << "0:3 3:3 400:1" << 0.9 << 8.086775 << 6.790568 << 8 << 408;
        // Unbounded, the second again would give 0.9386 days, more than the 0.40255 before.
        QTest::newRow("again, far apart") << "0:1 30:1" << 0.9 << 0.40255 << 8.082797 << 1 << 31;
        QTest::newRow("good after the lapse")
            << "0:3 3:3 400:1 401:3" << 0.9 << 9.900902 << 6.774164 << 10 << 411;
        // Two grades on one day take the same-day formula, whatever the hours between them.
        QTest::newRow("again on the same day")
            << "0@08:00:3 0@23:59:1" << 0.9 << 1.589764 << 6.796933 << 2 << 2;
        // 0.2017 days rounds to 0: still one day.
        QTest::newRow("again twice in a day") << "0:1 0:1" << 0.9 << 0.201689 << 8.082797 << 1 << 1;
        QTest::newRow("good on the same day") << "0:3 0:3" << 0.9 << 4.466858 << 5.272968 << 4 << 4;
        // Calendar days count, not hours: 23:59 to 00:01 is one day.
        QTest::newRow("one minute, next day")
            << "0@23:59:3 1@00:01:3" << 0.9 << 5.869142 << 5.272968 << 6 << 7;
        // The retention changes the interval only, not stability or difficulty.
        QTest::newRow("retention 0.70") << "0:3 3:3" << 0.70 << 10.738926 << 5.272968 << 48 << 51;
        QTest::newRow("retention 0.80") << "0:3 3:3" << 0.80 << 10.738926 << 5.272968 << 26 << 29;
        QTest::newRow("retention 0.95") << "0:3 3:3" << 0.95 << 10.738926 << 5.272968 << 5 << 8;
        QTest::newRow("retention 0.97") << "0:3 3:3" << 0.97 << 10.738926 << 5.272968 << 3 << 6;
        // Out of range: taken to the nearest end.
        QTest::newRow("retention 0.5 is 0.70")
            << "0:3 3:3" << 0.5 << 10.738926 << 5.272968 << 48 << 51;
        // Easy on every due day: 16, 150, 1252, 9305 days, then the cap of 36,500.
        QTest::newRow("below the cap")
            << "0:4 16:4 166:4 1418:4" << 0.9 << 9304.575 << 1.0 << 9305 << 10723;
        QTest::newRow("the cap") << "0:4 16:4 166:4 1418:4 10723:4" << 0.9 << 56424.003 << 1.0
                                 << 36500 << 47223;
    }

    void sequences()
    {
        QFETCH(QString, grades);
        QFETCH(double, retention);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        QFETCH(int, interval);
        QFETCH(int, due);
        PageGrades sequence = grades_of(grades);
        // The stored order does not matter: grades are replayed by time.
        std::reverse(sequence.begin(), sequence.end());
        const CardSchedule card = review_schedule::replay(sequence, retention);
        QCOMPARE(card.reviews, sequence.size());
        QVERIFY2(qAbs(card.stability - stability) < 1e-3 * qMax(1.0, stability),
                 qPrintable(QString::number(card.stability, 'f', 6)));
        QVERIFY2(qAbs(card.difficulty - difficulty) < 1e-5,
                 qPrintable(QString::number(card.difficulty, 'f', 6)));
        QCOMPARE(card.interval, interval);
        QCOMPARE(card.due, day0.addDays(due));
        QCOMPARE(card.last_review, sequence.first().day);
    }

    void retrievability()
    {
        // At the stability's end, recall is 90 %; at once, 100 %.
        const CardSchedule card = review_schedule::replay(grades_of("0:3"), 0.9);
        QCOMPARE(review_schedule::retrievability_on(card, day0), 1.0);
        QVERIFY(qAbs(review_schedule::retrievability(3.173, 3.173) - 0.9) < 1e-12);
        QVERIFY(qAbs(review_schedule::retrievability_on(card, day0.addDays(10))
                     - std::pow(1 + 19.0 / 81 * 10 / 3.173, -0.5))
                < 1e-12);
        // A day before the review counts as no time at all.
        QCOMPARE(review_schedule::retrievability_on(card, day0.addDays(-5)), 1.0);
    }

    // Undo is the schedule of the grades without the last one: the same as never grading it.
    void undo_is_the_replay_without_the_last_grade()
    {
        HifzBoard board;
        PageGrades grades = grades_of("0:3 3:3 14:1");
        board.set_grades(5, grades);
        QCOMPARE(board.card(5).last_grade, 1);
        grades.removeLast();
        board.set_grades(5, grades);
        const CardSchedule expected = review_schedule::replay(grades_of("0:3 3:3"), 0.9);
        QCOMPARE(board.card(5).due, expected.due);
        QCOMPARE(board.card(5).stability, expected.stability);
        QCOMPARE(board.card(5).reviews, 2);
        board.set_grades(5, {});
        QCOMPARE(board.card(5).reviews, 0);
        QCOMPARE(board.state(5, day0), PageState::NotMemorized);
    }

    void bad_grades_leave_the_card()
    {
        const CardSchedule card = review_schedule::replay(grades_of("0:3"), 0.9);
        for (const int grade : {0, 5, -1}) {
            const CardSchedule after
                = review_schedule::after_grade(card, grade, day0.addDays(3), 0.9);
            QCOMPARE(after.reviews, 1);
            QCOMPARE(after.due, card.due);
        }
    }

    void states_data()
    {
        QTest::addColumn<QString>("grades"); // empty: added on day 0 only, or not at all
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("overdue");

        QTest::newRow("never added") << "" << false << 0 << "not-memorized" << 0;
        QTest::newRow("added, ungraded, that day") << "" << true << 0 << "due" << 0;
        QTest::newRow("added, ungraded, later") << "" << true << 4 << "overdue" << 4;
        QTest::newRow("learning") << "0:3" << false << 1 << "learning" << 0;
        QTest::newRow("due on its day") << "0:3" << false << 3 << "due" << 0;
        QTest::newRow("overdue") << "0:3" << false << 10 << "overdue" << 7;
        // Stability 34.6 days: strong until it falls due.
        QTest::newRow("strong") << "0:3 3:3 14:3" << false << 20 << "strong" << 0;
        QTest::newRow("strong falls due") << "0:3 3:3 14:3" << false << 49 << "due" << 0;
        // Forgotten stays until the page is graded again, due or not.
        QTest::newRow("forgotten") << "0:3 3:1" << false << 3 << "forgotten" << 0;
        QTest::newRow("forgotten and overdue") << "0:3 3:1" << false << 30 << "forgotten" << 26;
        QTest::newRow("recovered") << "0:3 3:1 4:3" << false << 4 << "learning" << 0;
    }

    void states()
    {
        QFETCH(QString, grades);
        QFETCH(bool, added);
        QFETCH(int, day);
        QFETCH(QString, state);
        QFETCH(int, overdue);
        HifzBoard board;
        if (added)
            board.set_added(7, QDateTime(day0, QTime(9, 0)));
        board.set_grades(7, grades_of(grades));
        const std::optional<PageStatus> status = board.status(7, day0.addDays(day));
        QVERIFY(status);
        QCOMPARE(QString::fromLatin1(page_state::key(status->state)), state);
        QCOMPARE(status->days_overdue, overdue);
        QCOMPARE(status->strength.has_value(), !grades.isEmpty());
        QCOMPARE(board.counts(day0.addDays(day)).of(status->state),
                 1 + (state == QLatin1String("not-memorized") ? 603 : 0));
    }

    void due_list_most_overdue_first()
    {
        HifzBoard board;
        board.set_grades(10, grades_of("0:3")); // due day 3
        board.set_grades(2, grades_of("0:1")); // due day 1
        board.set_grades(600, grades_of("0:4")); // due day 16
        board.set_added(300, QDateTime(day0.addDays(1), QTime(7, 0))); // due day 1
        board.set_grades(20, grades_of("0:3 0:1")); // due day 2
        const auto pages = [&](int day) {
            QVector<int> out;
            for (const PageStatus &status : board.due(day0.addDays(day)))
                out << status.page;
            return out;
        };
        QCOMPARE(pages(0), QVector<int>());
        QCOMPARE(pages(1), (QVector<int>{2, 300}));
        // Equally overdue pages keep page order.
        QCOMPARE(pages(3), (QVector<int>{2, 300, 20, 10}));
        QCOMPARE(pages(16), (QVector<int>{2, 300, 20, 10, 600}));
        QCOMPARE(board.due(day0.addDays(3)).first().days_overdue, 2);
    }

    void juz_counts_and_streak()
    {
        HifzBoard board(4);
        board.set_grades(1, grades_of("0:3 1:3 2:3"));
        board.set_grades(2, grades_of("4:3"));
        board.set_added(4, QDateTime(day0, QTime(8, 0)));
        const QVector<StateCounts> juz = board.counts_by_juz({1, 1, 2, 2}, day0.addDays(4));
        QCOMPARE(juz.size(), 2);
        QCOMPARE(juz.at(0).total, 2);
        QCOMPARE(juz.at(0).memorized(), 2);
        QCOMPARE(juz.at(1).memorized(), 1);
        QCOMPARE(juz.at(1).of(PageState::Overdue), 1);
        QCOMPARE(juz.at(1).of(PageState::NotMemorized), 1);
        // Days 0, 1, 2 and 4: the streak on day 4 is one day; on day 3, before any review that
        // day, it is still the three days before.
        QCOMPARE(board.streak(day0.addDays(4)), 1);
        QCOMPARE(board.streak(day0.addDays(3)), 3);
        QCOMPARE(board.streak(day0.addDays(2)), 3);
        QCOMPARE(board.streak(day0.addDays(6)), 0);
        const QMap<QDate, int> per_day = board.reviews_per_day(day0, day0.addDays(10));
        QCOMPARE(per_day.size(), 4);
        QCOMPARE(per_day.value(day0.addDays(4)), 1);
    }
};

QTEST_GUILESS_MAIN(TestReviewSchedule)
#include "test_review_schedule.moc"
