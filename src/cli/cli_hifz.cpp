/*
 * Turns a hifz command line into one reading or one change of the memorization store and returns
 * the finished output as UTF-8 bytes. run() picks the subcommand, refuses options and arguments it
 * does not take, then builds a Context and hands it to the command function, which opens the store
 * itself and needs no session. Commands that write hold a CliWriteLock on the data folder around
 * the store; those that only read take no lock. Next review dates are worked out by replaying a
 * page's grades with the context's retention, so another retention gives other dates for the same
 * grades. Bad input throws UsageError, while a change the store turns down throws
 * std::runtime_error.
 */
#include "cli/cli_hifz.h"

#include "cli/cli_args.h"
#include "cli/cli_divisions.h"
#include "cli/cli_session.h"
#include "cli/cli_usage_error.h"
#include "cli/cli_write_lock.h"
#include "models/database/db_manager.h"
#include "models/divisions/divisions.h"
#include "models/hifz/hifz_board.h"
#include "models/hifz/hifz_pages.h"
#include "models/hifz/review_schedule.h"
#include "models/resource_layout.h"
#include "utils/json_writer.h"
#include "utils/settings.h"

#include <QFile>
#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace cli_hifz {

namespace {

// The range check below and the size of the board share this one number, so a page accepted here
// always fits the board.
constexpr int page_count = hifz_record::page_count;

// grade, undo and history call this before they open or lock the store, so a bad page number never
// waits for the lock. add() does not call it: run_add has to hand it valid pages.
void check_page(int page)
{
    if (page < 1 || page > page_count)
        throw UsageError(QStringLiteral("the page must be between 1 and %1").arg(page_count));
}

// due and progress both build their board here, so they judge strength and due dates with the same
// retention.
HifzBoard load(const Context &context, const DbManager &store)
{
    return HifzBoard::load(store, page_count, context.retention);
}

// Gives an empty name for a surah outside the list, which covers both a list left empty because
// chapters.txt could not be read and the 0 that a page without an entry yields. The output then
// keeps its field or column, only blank.
QString surah_name(const Context &context, int surah)
{
    return surah >= 1 && surah <= context.surah_names.size() ? context.surah_names.at(surah - 1)
                                                             : QString();
}

// Gives yyyy-MM-dd whatever the locale, the form parse_date reads back; an invalid date gives an
// empty string.
QString date_text(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// Seconds are dropped from the output even where the stored time has them, so two grades within
// one minute print the same time.
QString minute_text(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
}

// Rounds to the nearest whole percent, halves away from zero: 0.875 becomes 87.5 and then 88,
// where a plain cast to int would give 87.
int percent(double strength)
{
    return int(std::lround(strength * 100));
}

// Grades count from 1 and the array from 0, so grade 3 reads names[2], "good". Anything outside 1
// to 4 gives an empty string instead of reading past the array.
const char *grade_name(int grade)
{
    static const char *const names[] = {"again", "hard", "good", "easy"};
    return grade >= 1 && grade <= 4 ? names[grade - 1] : "";
}

// Days are counted from `from`, not from today, so the caller decides what "in N days" is relative
// to: grade passes the day of the review, undo the current day.
QString next_review_line(int page, const CardSchedule &card, const QDate &from)
{
    // Positive while the review lies ahead. From 2026-03-05, a card due on 2026-03-08 gives 3 and
    // "in 3 days"; one due on 2026-03-03 gives -2, printed with its sign turned as "2 days ago:
    // due now".
    const qint64 days = from.daysTo(card.due);
    const QString when = days > 0 ? QStringLiteral("in %1 days").arg(days)
        : days == 0               ? QStringLiteral("today")
                                  : QStringLiteral("%1 days ago: due now").arg(-days);
    return QStringLiteral("page %1: next review on %2 (%3)\n")
        .arg(page)
        .arg(date_text(card.due), when);
}

// Adds a "states" object to the object the caller has open and closes only its own, so the caller
// can go on adding members afterwards.
void states_member(JsonWriter &writer, const StateCounts &counts)
{
    writer.key(QStringLiteral("states")).begin_object();
    // The loop number serves both as the PageState and as the index into by_state, so the states
    // must stay numbered from 0 without gaps.
    for (int state = 0; state < page_state::state_count; ++state)
        writer.member(QString::fromLatin1(page_state::key(PageState(state))),
                      counts.by_state[size_t(state)]);
    writer.end_object();
}

// Starts at state 1, so the first state is left out of a juz's text line; the JSON counts and the
// overall text counts do include it.
QString states_text(const StateCounts &counts)
{
    QStringList parts;
    for (int state = 1; state < page_state::state_count; ++state)
        parts << QStringLiteral("%1 %2")
                     .arg(QString::fromLatin1(page_state::key(PageState(state))))
                     .arg(counts.by_state[size_t(state)]);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The pattern fixes the number of digits and the dashes, then QDate decides whether the day
// exists: "2026-02-30" passes the pattern but gives an invalid date, so nothing is returned.
std::optional<QDate> parse_date(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// Accepts a time with or without seconds; without them the seconds are 0. The text carries no
// zone, so it is read as local time.
std::optional<QDateTime> parse_time(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(:\\d{2})?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    // The length tells the two accepted forms apart: "2026-03-05T21:30" has 16 characters, and
    // seconds add three more. The format has to fit the text exactly or the parse fails.
    const QDateTime time
        = QDateTime::fromString(text,
                                text.size() == 16 ? QStringLiteral("yyyy-MM-ddTHH:mm")
                                                  : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

// Which pages are due and in what order is the board's answer; both output forms walk that list as
// it comes.
QByteArray due(const Context &context, const QDate &day, bool json)
{
    const DbManager store(cli_args::data_folder_or_default(context.data_folder));
    const HifzBoard board = load(context, store);
    // Both tables are indexed by page - 1. They are read with value(), which gives 0 for an index
    // outside the table where at() would assert or read out of bounds.
    const QVector<int> surahs = hifz_pages::surah_of_pages(*context.divisions);
    const QVector<int> juz = hifz_pages::juz_of_pages(*context.divisions);
    const QVector<PageStatus> pages = board.due(day);
    if (json) {
        JsonWriter writer;
        writer.begin_object()
            .member(QStringLiteral("date"), date_text(day))
            .member(QStringLiteral("retention"), QJsonValue(board.retention()))
            .key(QStringLiteral("due"))
            .begin_array();
        for (const PageStatus &page : pages) {
            const int surah = surahs.value(page.page - 1);
            writer.begin_object()
                .member(QStringLiteral("page"), page.page)
                .member(QStringLiteral("surah"), surah)
                .member(QStringLiteral("surah_name"), surah_name(context, surah))
                .member(QStringLiteral("juz"), juz.value(page.page - 1))
                .member(QStringLiteral("state"), QString::fromLatin1(page_state::key(page.state)))
                .key(QStringLiteral("strength"));
            // A page without a strength gets null, which keeps it apart from a strength that
            // rounds to 0.
            if (page.strength)
                writer.value(percent(*page.strength));
            else
                writer.null();
            writer.key(QStringLiteral("days_since_review"));
            // A negative count stands for no review yet. 0 is a real value, a page reviewed on the
            // day asked about, so the test has to be >= 0.
            if (page.days_since_review >= 0)
                writer.value(page.days_since_review);
            else
                writer.null();
            writer.member(QStringLiteral("days_overdue"), page.days_overdue)
                .member(QStringLiteral("due"), date_text(page.due))
                .end_object();
        }
        writer.end_array().end_object();
        return writer.data() + '\n';
    }
    QString out;
    for (const PageStatus &page : pages) {
        const int surah = surahs.value(page.page - 1);
        const QString dash = QStringLiteral("-");
        // A row has eight columns, and a missing strength or review is written as "-" so that the
        // later columns keep their place. The state is in the JSON form only.
        out += QStringList{QString::number(page.page),
                           QString::number(surah),
                           surah_name(context, surah),
                           QString::number(juz.value(page.page - 1)),
                           page.strength
                               ? QString::number(percent(*page.strength)) + QLatin1Char('%')
                               : dash,
                           page.days_since_review >= 0 ? QString::number(page.days_since_review)
                                                       : dash,
                           QString::number(page.days_overdue),
                           date_text(page.due)}
                   .join(QLatin1Char('\t'))
            + QLatin1Char('\n');
    }
    // With nothing due this is empty output, without even a newline; the JSON form still prints
    // its object with an empty "due" array.
    return out.toUtf8();
}

// The totals, the juz counts and the streak come from one board and one day, so the figures of an
// answer agree with each other.
QByteArray progress(const Context &context, const QDate &day, bool json)
{
    const DbManager store(cli_args::data_folder_or_default(context.data_folder));
    const HifzBoard board = load(context, store);
    const StateCounts counts = board.counts(day);
    // The page-to-juz table tells the board how to group its pages; entry j of the result is juz j
    // + 1, which is why the loops below add 1.
    const QVector<StateCounts> by_juz
        = board.counts_by_juz(hifz_pages::juz_of_pages(*context.divisions), day);
    const int streak = board.streak(day);
    if (json) {
        JsonWriter writer;
        writer.begin_object()
            .member(QStringLiteral("date"), date_text(day))
            .member(QStringLiteral("pages"), counts.total)
            .member(QStringLiteral("memorized"), counts.memorized());
        states_member(writer, counts);
        writer.member(QStringLiteral("streak"), streak).key(QStringLiteral("juz")).begin_array();
        for (int j = 0; j < by_juz.size(); ++j) {
            writer.begin_object()
                .member(QStringLiteral("juz"), j + 1)
                .member(QStringLiteral("pages"), by_juz.at(j).total)
                .member(QStringLiteral("memorized"), by_juz.at(j).memorized());
            states_member(writer, by_juz.at(j));
            writer.end_object();
        }
        writer.end_array().end_object();
        return writer.data() + '\n';
    }
    QString out
        = QStringLiteral("memorized: %1 of %2 pages\n").arg(counts.memorized()).arg(counts.total);
    // All states are listed here, from 0 on, so these lines add the first state that the juz lines
    // below leave out.
    for (int state = 0; state < page_state::state_count; ++state)
        out += QStringLiteral("%1: %2\n")
                   .arg(QString::fromLatin1(page_state::key(PageState(state))))
                   .arg(counts.by_state[size_t(state)]);
    out += QStringLiteral("streak: %1 days\n").arg(streak);
    for (int j = 0; j < by_juz.size(); ++j)
        out += QStringLiteral("juz %1: %2 of %3 pages memorized (%4)\n")
                   .arg(j + 1)
                   .arg(by_juz.at(j).memorized())
                   .arg(by_juz.at(j).total)
                   .arg(states_text(by_juz.at(j)));
    return out.toUtf8();
}

// Stores the grade, then replays all of the page's grades, the new one included, to tell the next
// review.
QByteArray grade(const Context &context, int page, int grade, const QDateTime &at)
{
    check_page(page);
    // Checked before the lock is taken, so a mistyped grade leaves the store untouched and does
    // not wait for another writer.
    if (!review_schedule::valid_grade(grade))
        throw UsageError(QStringLiteral("the grade must be 1 (again), 2 (hard), 3 (good) or 4 "
                                        "(easy), not %1")
                             .arg(grade));
    const QString folder = cli_args::data_folder_or_default(context.data_folder);
    // Declared before the store so that it is destroyed after it: the store is closed before the
    // lock is let go. Swapping the two lines would release the folder while the store is still
    // open.
    const CliWriteLock lock(folder);
    DbManager store(folder);
    // A returned text is the reason the grade was refused; no value means it was stored.
    if (const std::optional<QString> refused = store.add_hifz_grade(page, grade, at))
        throw std::runtime_error(refused->toStdString());
    PageGrades grades;
    // Read back after the write, so the list holds what the store really has, with the new grade
    // among the others.
    for (const HifzGradeRecord &stored : store.get_hifz_grades(page))
        grades.append({stored.reviewed, stored.grade});
    // The days count from the day of the review. A grade entered with a --date of 2026-03-05 whose
    // next review is 2026-03-08 says "in 3 days" on whatever day the command is run.
    return next_review_line(page, review_schedule::replay(grades, context.retention), at.date())
        .toUtf8();
}

// The removed record is needed for the message, since reading the grades again afterwards no
// longer finds it. What remains is then replayed for the page's new due date.
QByteArray undo(const Context &context, int page)
{
    check_page(page);
    const QString folder = cli_args::data_folder_or_default(context.data_folder);
    // Taken before the store is opened, as in grade, so that removing the grade and reading the
    // rest see no other locked writer in between.
    const CliWriteLock lock(folder);
    DbManager store(folder);
    const std::optional<HifzGradeRecord> undone = store.undo_hifz_grade(page);
    // An empty result is an error rather than a quiet success, so a script can tell that nothing
    // was taken back.
    if (!undone)
        throw std::runtime_error(
            QStringLiteral("page %1 has no grade to take back; nothing was changed")
                .arg(page)
                .toStdString());
    QString out = QStringLiteral("page %1: took back the grade %2 (%3) of %4\n")
                      .arg(page)
                      .arg(undone->grade)
                      .arg(QLatin1String(grade_name(undone->grade)), minute_text(undone->reviewed));
    PageGrades grades;
    for (const HifzGradeRecord &stored : store.get_hifz_grades(page))
        grades.append({stored.reviewed, stored.grade});
    // Without a grade there is no schedule to replay, so this case returns before the replay
    // below.
    if (grades.isEmpty())
        return (out
                + QStringLiteral("page %1: no grade left; it is due for its first review\n")
                      .arg(page))
            .toUtf8();
    const CardSchedule card = review_schedule::replay(grades, context.retention);
    // undo is given no review time, so the days are counted from today.
    return (out + next_review_line(page, card, QDate::currentDate())).toUtf8();
}

// `pages` must not be empty, because first() and last() are read below, and should be in page
// order, because only its two ends are printed. run_add sees to the first by refusing numbers that
// have no pages.
QByteArray add(const Context &context, const QVector<int> &pages, const QString &what,
               const QDateTime &at)
{
    const QString folder = cli_args::data_folder_or_default(context.data_folder);
    const CliWriteLock lock(folder);
    DbManager store(folder);
    // The store returns how many pages were new, and the rest are reported as memorized already:
    // 20 pages with 15 added print "15 added, 5 memorized already".
    const int added = store.add_hifz_pages(pages, at);
    return QStringLiteral("%1: pages %2-%3, %4 added, %5 memorized already\n")
        .arg(what)
        .arg(pages.first())
        .arg(pages.last())
        .arg(added)
        .arg(pages.size() - added)
        .toUtf8();
}

// Shows what the schedule was after each grade, recomputed with the present retention, so the
// intervals can differ from those announced when the grades were given.
QByteArray history(const Context &context, int page, bool json)
{
    check_page(page);
    const DbManager store(cli_args::data_folder_or_default(context.data_folder));
    PageGrades grades;
    for (const HifzGradeRecord &stored : store.get_hifz_grades(page))
        grades.append({stored.reviewed, stored.grade});
    // Entry i is the schedule right after grade i. The loops below index both lists with the same
    // i, so they must be equally long.
    const QVector<CardSchedule> steps = review_schedule::replay_steps(grades, context.retention);
    // Stays invalid when the page has no card, which the JSON form writes as null. The text form
    // does not show this time at all.
    QDateTime added;
    for (const HifzCardRecord &card : store.get_hifz_cards()) {
        if (card.page == page)
            added = card.added;
    }
    if (json) {
        JsonWriter writer;
        writer.begin_object().member(QStringLiteral("page"), page).key(QStringLiteral("added"));
        if (added.isValid())
            writer.value(minute_text(added));
        else
            writer.null();
        writer.key(QStringLiteral("grades")).begin_array();
        for (int i = 0; i < grades.size(); ++i) {
            // Stability and difficulty are rounded to four decimals: 3.17254 times 10000 is
            // 31725.4, rounded to 31725 and divided back to 3.1725.
            const CardSchedule &step = steps.at(i);
            writer.begin_object()
                .member(QStringLiteral("reviewed"), minute_text(grades.at(i).at()))
                .member(QStringLiteral("grade"), grades.at(i).grade)
                .member(QStringLiteral("interval"), step.interval)
                .member(QStringLiteral("due"), date_text(step.due))
                .member(QStringLiteral("stability"),
                        QJsonValue(std::round(step.stability * 10000) / 10000))
                .member(QStringLiteral("difficulty"),
                        QJsonValue(std::round(step.difficulty * 10000) / 10000))
                .end_object();
        }
        writer.end_array().end_object();
        return writer.data() + '\n';
    }
    // A page without grades gives empty output here, and an empty "grades" array in the JSON form.
    QString out;
    for (int i = 0; i < grades.size(); ++i) {
        out += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                   .arg(minute_text(grades.at(i).at()))
                   .arg(grades.at(i).grade)
                   .arg(QLatin1String(grade_name(grades.at(i).grade)))
                   .arg(steps.at(i).interval)
                   .arg(date_text(steps.at(i).due));
    }
    return out.toUtf8();
}

namespace {

// Refuses an option `hifz WHAT` does not take besides --corpus and --data.
void expect_options(const CliSession &session, const QStringList &taken)
{
    const CliOptions &options = session.options();
    // Options with a value and bare flags are kept apart in CliOptions; joining them puts "--date
    // X" and "--json" through the same test.
    for (const QString &option : options.values.keys() + options.flags) {
        if (option != QStringLiteral("--corpus") && option != QStringLiteral("--data")
            && !taken.contains(option))
            throw UsageError(
                QStringLiteral("hifz %1 does not take %2").arg(session.arg(1), option));
    }
}

// `count` leaves out the two leading words, "hifz" and the subcommand: "hifz grade 42 3" has four
// positionals, so 4 - 2 gives the 2 that grade expects. Call it only once run() has made sure of
// those two.
void expect_positional(const CliSession &session, int count)
{
    if (session.options().positional.size() - 2 != count)
        throw UsageError(
            QStringLiteral("wrong number of arguments for \"hifz %1\"").arg(session.arg(1)));
}

// The day --date gives (YYYY-MM-DD), else today.
QDate review_day(const CliSession &session)
{
    const QString date = QStringLiteral("--date");
    if (!session.has(date))
        return QDate::currentDate();
    const std::optional<QDate> given = parse_date(session.value(date));
    if (!given)
        throw UsageError(QStringLiteral("--date must be a day as YYYY-MM-DD, not \"%1\"")
                             .arg(session.value(date)));
    return *given;
}

// The time --date gives (YYYY-MM-DDTHH:MM), else now to the second.
QDateTime review_time(const CliSession &session)
{
    const QString date = QStringLiteral("--date");
    if (!session.has(date)) {
        QDateTime now = QDateTime::currentDateTime();
        // Rebuilding the time from hour, minute and second drops the milliseconds, so 21:30:15.734
        // becomes 21:30:15, as exact as a time given with --date can be.
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        return now;
    }
    const std::optional<QDateTime> given = parse_time(session.value(date));
    if (!given)
        throw UsageError(
            QStringLiteral("--date must be a local time as YYYY-MM-DDTHH:MM, not \"%1\"")
                .arg(session.value(date)));
    return *given;
}

// The surahs' names from chapters.txt alone, without reading the whole text.
QStringList surah_names(const CliSession &session)
{
    // Without --corpus the names come from the resources that belong to the running program.
    const QString folder = session.value(QStringLiteral("--corpus"));
    const QString path = folder.isEmpty() ? ResourceLayout::of_running_program().resolve(
                             QStringLiteral("../resources/quran_text/chapters.txt"))
                                          : folder + QStringLiteral("/chapters.txt");
    QFile file(path);
    QStringList names;
    // A file that cannot be opened only costs the names: the list stays empty, surah_name gives
    // blanks and the command still works.
    if (!file.open(QIODevice::ReadOnly))
        return names;
    // A name's place in the list is its surah - 1, so the order of the lines matters. Trimming
    // also removes a carriage return, and skipping blanks drops the empty piece after the last
    // newline.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

// The pages are the 1421 print's whatever --edition says: the store's cards are its pages.
Context context_of(CliSession &session)
{
    Context context;
    context.data_folder = session.data_folder();
    // The context only points at the session's divisions, so it must not outlive the session.
    context.divisions = &session.divisions_as_shipped();
    context.surah_names = surah_names(session);
    // Retention comes from the program's settings, not from an option, and replaces the default in
    // Context.
    context.retention
        = review_schedule::retention_of(AppSettings().get(review_schedule::retention_setting()));
    return context;
}

// hifz add --page N | --surah N | --juz N: one page, or every page a surah or juz is on.
QByteArray run_add(CliSession &session)
{
    const QStringList scopes
        = {QStringLiteral("--page"), QStringLiteral("--surah"), QStringLiteral("--juz")};
    expect_options(session, scopes + QStringList{QStringLiteral("--date")});
    const QStringList given = cli_args::given_values(session.options(), scopes);
    // Exactly one scope has to be given, and nothing may follow "add": both "--page 3 --juz 1" and
    // a bare "hifz add 3" end here.
    if (given.size() != 1 || session.options().positional.size() != 2)
        throw UsageError(QStringLiteral("hifz add takes one of --page N, --surah N, --juz N"));
    const QString scope = given.first();
    QVector<int> pages;
    QString what;
    if (scope == QStringLiteral("--page")) {
        const int page = cli_args::parse_number(session.value(scope), QStringLiteral("the page"));
        // A page goes to the store without a lookup in the divisions, so its range has to be
        // checked here.
        check_page(page);
        pages = {page};
        what = QStringLiteral("page %1").arg(page);
    } else if (scope == QStringLiteral("--surah")) {
        const int surah = cli_args::parse_number(session.value(scope), QStringLiteral("the surah"));
        pages = hifz_pages::of_surah(session.divisions_as_shipped(), surah);
        // An empty list doubles as the range check for the surah, and it keeps add() from reading
        // the first page of nothing.
        if (pages.isEmpty())
            throw UsageError(QStringLiteral("the surah must be between 1 and %1")
                                 .arg(session.divisions_as_shipped().surah_count()));
        what = QStringLiteral("surah %1").arg(surah);
    } else {
        const int juz = cli_args::parse_number(session.value(scope), QStringLiteral("the juz"));
        const Divisions &divisions = session.divisions_as_shipped();
        cli_args::check(cli_divisions::validate(divisions, DivisionKind::Juz, juz));
        pages = hifz_pages::of_juz(divisions, juz);
        what = QStringLiteral("juz %1").arg(juz);
    }
    // Arguments are evaluated before the call, so a malformed --date throws before add() takes the
    // lock or opens the store.
    return add(context_of(session), pages, what, review_time(session));
}

} // namespace

QByteArray run(CliSession &session)
{
    // Everything below reads arg(1), so the subcommand must be there first.
    if (session.options().positional.size() < 2)
        throw UsageError(
            QStringLiteral("hifz needs what to do: due, progress, grade, undo, history or add"));
    const QString what = session.arg(1);
    const QString json = QStringLiteral("--json"), date = QStringLiteral("--date");
    if (what == QStringLiteral("due") || what == QStringLiteral("progress")) {
        expect_options(session, {json, date});
        expect_positional(session, 0);
        // due and progress want a whole day, while grade and add read the same --date as a time;
        // "2026-03-05T21:30" is refused here and "2026-03-05" there.
        const QDate day = review_day(session);
        return what == QStringLiteral("due")
            ? due(context_of(session), day, session.flag("--json"))
            : progress(context_of(session), day, session.flag("--json"));
    }
    if (what == QStringLiteral("grade")) {
        expect_options(session, {date});
        expect_positional(session, 2);
        const int page = cli_args::parse_number(session.arg(2), QStringLiteral("the page"));
        const int grade = cli_args::parse_number(session.arg(3), QStringLiteral("the grade"));
        // The local variable `grade` hides the function of that name, so the call has to be
        // qualified.
        return cli_hifz::grade(context_of(session), page, grade, review_time(session));
    }
    if (what == QStringLiteral("undo") || what == QStringLiteral("history")) {
        // undo takes neither --json nor --date: the store chooses which grade to take back.
        expect_options(session,
                       what == QStringLiteral("history") ? QStringList{json} : QStringList{});
        expect_positional(session, 1);
        const int page = cli_args::parse_number(session.arg(2), QStringLiteral("the page"));
        return what == QStringLiteral("undo")
            ? undo(context_of(session), page)
            : history(context_of(session), page, session.flag("--json"));
    }
    // add checks its own options and arguments, because its number comes in an option and not as a
    // positional.
    if (what == QStringLiteral("add"))
        return run_add(session);
    throw UsageError(QStringLiteral("unknown hifz command \"%1\": use due, progress, grade, "
                                    "undo, history or add")
                         .arg(what));
}

} // namespace cli_hifz
