#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class CliSession;
class Divisions;

// The memorization side of nurvelo-cli: the pages due, the progress, grading, taking a grade
// back, a page's history and adding pages, over the store of a data folder.
namespace cli_hifz {

struct Context
{
    QString data_folder; // empty: the program's own
    const Divisions *divisions = nullptr;
    QStringList surah_names; // by surah - 1; may be empty
    double retention = 0.9;
};

// "2026-03-05", nothing for anything else (or a day that does not exist).
std::optional<QDate> parse_date(const QString &text);
// "2026-03-05T21:30" (or with seconds), a local time; nothing for anything else.
std::optional<QDateTime> parse_time(const QString &text);

// One line per page due on the day or before, most overdue first:
// PAGE, SURAH, SURAH NAME, JUZ, STRENGTH (percent, "-" never graded), DAYS SINCE REVIEW ("-"),
// DAYS OVERDUE and the DUE date, separated by tabs; or one JSON object
// {"date": ..., "retention": 0.9, "due": [{"page": ..., "surah": ..., "surah_name": ...,
//   "juz": ..., "state": ..., "strength": 87 or null, "days_since_review": 3 or null,
//   "days_overdue": 2, "due": "2026-03-03"}, ...]}.
QByteArray due(const Context &context, const QDate &day, bool json);
// Counts by state, memorized pages, the streak, and each juz's counts.
QByteArray progress(const Context &context, const QDate &day, bool json);
// The writing commands take the data folder's lock. Throw UsageError for a bad page or grade,
// std::runtime_error for a refused review (the clock set back) or nothing to take back.
QByteArray grade(const Context &context, int page, int grade, const QDateTime &at);
QByteArray undo(const Context &context, int page);
QByteArray add(const Context &context, const QVector<int> &pages, const QString &what,
               const QDateTime &at);
QByteArray history(const Context &context, int page, bool json);

// hifz due|progress|grade|undo|history|add with the command line of `session`.
QByteArray run(CliSession &session);

} // namespace cli_hifz
