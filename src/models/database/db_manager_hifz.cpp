/*
 * Stores the memorization data: a card for each added page and a grade for each review of a page.
 * Times are kept as fixed-width local text, largest unit first, so comparing or sorting the texts
 * in SQL or in C++ gives time order; the ordering checks, the undo and the merge all rest on this.
 * A grade's review time has whole seconds and, with the page, identifies the review, while its
 * recorded time has milliseconds and decides between two versions of it. Storing or merging a
 * grade also makes sure its page has a card. The three listing reads first test that the tables
 * exist and give an empty result when they do not.
 */
#include "models/database/db_manager.h"

#include <QSqlQuery>

using Mode = DbConnection::Mode;

namespace hifz_record {

// Milliseconds are dropped, so two times within one second give the same text and count as the
// same review time. No zone is written and none is converted: the text shows the clock reading the
// QDateTime holds.
QString time_text(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

namespace {

// The digits text[from, from + count) as a number, -1 when one is no ASCII digit.
int digits(QStringView text, int from, int count)
{
    // The caller must have checked the length, as text.at() needs an index inside the text.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

bool read_time(const QString &text, QDate &day, QTime &time)
{
    // Local times only: an offset or a zone would put the review on another calendar day. Read
    // by hand: a store of 20,000 grades is read whenever the due list is made, and Qt's
    // parser of formats costs many times more.
    day = QDate();
    // Both outputs are cleared first and set only at the end, so a refused text leaves them null.
    time = QTime();
    // Two forms pass: 19 characters as in "2024-03-05T07:08:09", or 23 with a fraction such as
    // ".250". A trailing "Z" makes 20 characters and is refused. This test must come before the
    // at() calls below, which rely on the length.
    if (text.size() != 19 && !(text.size() == 23 && text.at(19) == u'.'))
        return false;
    const QStringView view(text);
    if (view.at(4) != u'-' || view.at(7) != u'-' || view.at(10) != u'T' || view.at(13) != u':'
        || view.at(16) != u':')
        return false;
    const QDate date(digits(view, 0, 4), digits(view, 5, 2), digits(view, 8, 2));
    const int milliseconds = text.size() == 23 ? digits(view, 20, 3) : 0;
    const QTime clock(digits(view, 11, 2), digits(view, 14, 2), digits(view, 17, 2), milliseconds);
    if (!date.isValid() || !clock.isValid() || milliseconds < 0)
        return false;
    day = date;
    time = clock;
    return true;
}

// Text that cannot be read gives an invalid QDateTime, so callers that keep such rows pass an
// invalid time on.
QDateTime time_of(const QString &text)
{
    QDate day;
    QTime time;
    return read_time(text, day, time) ? QDateTime(day, time) : QDateTime();
}

} // namespace hifz_record

namespace {

// Milliseconds let two versions of a grade made within the same second still be ranked in
// merge_hifz(). The 23-character form is one read_time() accepts.
QString recorded_text(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDateTime recorded_of(const QString &text)
{
    return hifz_record::time_of(text);
}

// Both tables must be there; a store with only one of them counts as having none.
bool has_hifz_tables(DbConnection &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"
                                    " AND name IN ('hifz_cards', 'hifz_grades')"))
               .toInt()
        == 2;
}

bool valid_page(int page)
{
    return page >= 1 && page <= hifz_record::page_count;
}

} // namespace

HifzCardRecords DbManager::get_hifz_cards() const
{
    DbConnection db = read();
    HifzCardRecords cards;
    if (!has_hifz_tables(db))
        return cards;
    QSqlQuery query = db.exec(QStringLiteral("SELECT page, added FROM hifz_cards ORDER BY page"));
    while (query.next())
        cards.append({query.value(0).toInt(), hifz_record::time_of(query.value(1).toString())});
    return cards;
}

// A row whose time cannot be read is kept here with an invalid time, whereas get_hifz_reviews()
// drops it.
HifzGradeRecords DbManager::get_hifz_grades(std::optional<int> page) const
{
    DbConnection db = read();
    HifzGradeRecords grades;
    if (!has_hifz_tables(db))
        return grades;
    const QString sql = QStringLiteral("SELECT page, reviewed, grade, recorded FROM hifz_grades")
        + (page ? QStringLiteral(" WHERE page = ?") : QString())
        + QStringLiteral(" ORDER BY page, reviewed");
    // The bound value and the "WHERE page = ?" above hang on the same condition; the two must
    // change together.
    QSqlQuery query = db.exec(sql, page ? QVariantList{*page} : QVariantList{});
    grades.reserve(page ? 64 : 1024);
    while (query.next()) {
        grades.append({query.value(0).toInt(), hifz_record::time_of(query.value(1).toString()),
                       query.value(2).toInt(), recorded_of(query.value(3).toString())});
    }
    return grades;
}

HifzReviews DbManager::get_hifz_reviews() const
{
    DbConnection db = read();
    HifzReviews reviews;
    if (!has_hifz_tables(db))
        return reviews;
    // In the table's order: the schedule puts each page's grades in time order itself, and the
    // scan is cheaper than the walk of the index.
    QSqlQuery query = db.exec(QStringLiteral("SELECT page, reviewed, grade FROM hifz_grades"));
    while (query.next()) {
        HifzReview review;
        review.page = query.value(0).toInt();
        review.grade = query.value(2).toInt();
        if (hifz_record::read_time(query.value(1).toString(), review.day, review.time))
            reviews.append(review);
    }
    return reviews;
}

// A page already added keeps its first time and is not counted. With no cards stored, the pages 3,
// 3 and 700 give 1: the second 3 is ignored by the INSERT and 700 is out of range.
int DbManager::add_hifz_pages(const QVector<int> &pages, const QDateTime &added)
{
    DbConnection db(m_path, options(Mode::Write));
    int count = 0;
    for (const int page : pages) {
        if (!valid_page(page))
            continue;
        const QSqlQuery query = db.exec(
            QStringLiteral("INSERT OR IGNORE INTO hifz_cards (page, added) VALUES (?, ?)"),
            {page, hifz_record::time_text(added)});
        count += query.numRowsAffected() > 0 ? 1 : 0;
    }
    db.commit();
    return count;
}

std::optional<QString> DbManager::add_hifz_grade(int page, int grade, const QDateTime &at)
{
    if (!valid_page(page))
        return QStringLiteral("the page must be between 1 and %1").arg(hifz_record::page_count);
    if (grade < 1 || grade > 4)
        return QStringLiteral("the grade must be 1, 2, 3 or 4");
    DbConnection db(m_path, options(Mode::Write));
    // Compared and stored in the same whole-second form. After a review at 10:00:00, one at
    // 10:00:00.700 becomes the same text and is refused; 10:00:01 is accepted.
    const QString when = hifz_record::time_text(at);
    // MAX over no rows is NULL, which becomes an empty string: the first review of a page has
    // nothing to follow.
    const QString last
        = db.scalar(QStringLiteral("SELECT MAX(reviewed) FROM hifz_grades WHERE page = ?"), {page})
              .toString();
    // A clock set back would put the review before the ones it follows.
    if (!last.isEmpty() && when <= last) {
        return QStringLiteral("page %1 was last reviewed at %2: a review at %3 cannot follow it "
                              "(is the clock set back?); nothing was stored")
            .arg(page)
            .arg(last, when);
    }
    // A page graded before it was added gets a card dated at this review; an existing card is left
    // as it is.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO hifz_cards (page, added) VALUES (?, ?)"),
            {page, when});
    // The review time comes from the caller, the recorded time from the clock now, so a review
    // entered later still carries the moment it was entered.
    db.exec(QStringLiteral("INSERT INTO hifz_grades (page, reviewed, grade, recorded)"
                           " VALUES (?, ?, ?, ?)"),
            {page, when, grade, recorded_text(QDateTime::currentDateTime())});
    db.commit();
    return std::nullopt;
}

// The last grade is the one with the latest review time, not the one stored last, so it may be a
// grade that merge_hifz() brought in.
std::optional<HifzGradeRecord> DbManager::undo_hifz_grade(int page)
{
    DbConnection db(m_path, options(Mode::Write));
    HifzGradeRecord last;
    qint64 id = 0;
    {
        // The block ends the SELECT before the DELETE: it stops at its first row and would
        // otherwise still be open on the table being changed.
        QSqlQuery query = db.exec(QStringLiteral("SELECT id, reviewed, grade, recorded FROM "
                                                 "hifz_grades WHERE page = ?"
                                                 " ORDER BY reviewed DESC LIMIT 1"),
                                  {page});
        if (!query.next())
            return std::nullopt;
        id = query.value(0).toLongLong();
        last = {page, hifz_record::time_of(query.value(1).toString()), query.value(2).toInt(),
                recorded_of(query.value(3).toString())};
    }
    db.exec(QStringLiteral("DELETE FROM hifz_grades WHERE id = ?"), {id});
    db.commit();
    return last;
}

// Everything is merged in one transaction, and entries with a bad page, grade or time are counted
// as skipped without stopping the rest. Unlike add_hifz_grade(), a review may fall before the
// page's last one, since an archive can fill in older history.
HifzMergeCounts DbManager::merge_hifz(const HifzCardRecords &cards, const HifzGradeRecords &grades)
{
    HifzMergeCounts counts;
    DbConnection db(m_path, options(Mode::Write));
    // Cards go before grades: a grade creates a missing card itself without counting it, so in the
    // other order an archived card would find its page present and be left out of cards_added.
    for (const HifzCardRecord &card : cards) {
        if (!valid_page(card.page) || !card.added.isValid()) {
            ++counts.skipped;
            continue;
        }
        const QString added = hifz_record::time_text(card.added);
        const QVariant stored
            = db.scalar(QStringLiteral("SELECT added FROM hifz_cards WHERE page = ?"), {card.page});
        if (!stored.isValid()) {
            db.exec(QStringLiteral("INSERT INTO hifz_cards (page, added) VALUES (?, ?)"),
                    {card.page, added});
            ++counts.cards_added;
        } else if (added < stored.toString()) {
            // Memorized since the earlier of the two.
            db.exec(QStringLiteral("UPDATE hifz_cards SET added = ? WHERE page = ?"),
                    {added, card.page});
        }
    }
    for (const HifzGradeRecord &grade : grades) {
        if (!valid_page(grade.page) || grade.grade < 1 || grade.grade > 4
            || !grade.reviewed.isValid()) {
            ++counts.skipped;
            continue;
        }
        const QString reviewed = hifz_record::time_text(grade.reviewed);
        // Without a recorded time the review time stands in for it, so there is still a value to
        // rank by.
        const QString recorded
            = recorded_text(grade.recorded.isValid() ? grade.recorded : grade.reviewed);
        db.exec(QStringLiteral("INSERT OR IGNORE INTO hifz_cards (page, added) VALUES (?, ?)"),
                {grade.page, reviewed});
        QSqlQuery stored = db.exec(QStringLiteral("SELECT grade, recorded FROM hifz_grades"
                                                  " WHERE page = ? AND reviewed = ?"),
                                   {grade.page, reviewed});
        if (!stored.next()) {
            stored.finish();
            db.exec(QStringLiteral("INSERT INTO hifz_grades (page, reviewed, grade, recorded)"
                                   " VALUES (?, ?, ?, ?)"),
                    {grade.page, reviewed, grade.grade, recorded});
            ++counts.grades_added;
            continue;
        }
        // Both values are copied before finish(), which gives up the row, and finish() comes
        // before the UPDATE so that no read is open on the table.
        const int stored_grade = stored.value(0).toInt();
        const QString stored_recorded = stored.value(1).toString();
        stored.finish();
        // Say the stored grade is 3, recorded at 10:00:05.000. An archived 2 recorded at
        // 10:00:07.250 replaces it; one recorded at 10:00:05.000 or earlier does not, so a tie
        // keeps what is stored. An equal grade changes nothing, not even the recorded time.
        if (stored_grade != grade.grade && recorded > stored_recorded) {
            db.exec(QStringLiteral("UPDATE hifz_grades SET grade = ?, recorded = ?"
                                   " WHERE page = ? AND reviewed = ?"),
                    {grade.grade, recorded, grade.page, reviewed});
            ++counts.grades_replaced;
        }
    }
    db.commit();
    return counts;
}
