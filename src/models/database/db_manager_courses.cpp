/*
 * Stores courses, each a title with a JSON list of entries, and walks between them by id. Entries
 * go into the table through stored_text() and come back through parse_items(), which throws on
 * text that is not a JSON list, so one unreadable course fails the whole read that meets it.
 * Writes check their result before they commit; an exception thrown earlier leaves the transaction
 * uncommitted. The previous and next lookups share course_neighbour(), which reads the nearest
 * existing id and so steps over the gaps that deleted courses leave.
 */
#include "models/database/db_manager.h"

#include "models/database/db_error.h"
#include "models/database/db_row_gone.h"
#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSqlQuery>

using Mode = DbConnection::Mode;

namespace {

// Entries are stored as their canonical text (sorted keys, pure ASCII); equal entry lists have
// equal texts, which is what the duplicate test compares.
QString stored_text(const QJsonArray &items)
{
    // Latin-1 decoding loses nothing here because the canonical text is pure ASCII.
    return QString::fromLatin1(JsonWriter::canonical(items));
}

// Text that is valid JSON but no list, such as "{}", is refused as well, with the reason "not a
// list". The course id is used only in the error message.
QJsonArray parse_items(const QVariant &stored, qint64 course_id)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        const QString reason = error.error != QJsonParseError::NoError
            ? error.errorString()
            : QStringLiteral("not a list");
        throw DbError(QStringLiteral("The entries of course %1 cannot be read: %2")
                          .arg(course_id)
                          .arg(reason));
    }
    return document.array();
}

} // namespace

// An absent id and the id 0 both mean a course not stored yet, which is inserted; any other id
// must match a row. Gives the id the course now has, which the caller needs for its next save, or
// that save would insert a second course. Titles are not tested for duplicates here, unlike in
// create_new_course().
qint64 DbManager::save_course(std::optional<qint64> course_id, const QString &title,
                              const QJsonArray &items)
{
    DbConnection db(m_path, options(Mode::Write));
    qint64 id = 0;
    if (course_id && *course_id != 0) {
        const QSqlQuery query
            = db.exec(QStringLiteral("UPDATE courses SET title = ?, items = ?,"
                                     " modified = CURRENT_TIMESTAMP WHERE id = ?"),
                      {DbConnection::text(title), stored_text(items), *course_id});
        // SQLite counts the rows the WHERE matched, even when the new values equal the old ones,
        // so saving an unchanged course is not mistaken for a missing one.
        if (query.numRowsAffected() == 0)
            throw DbRowGone(
                QStringLiteral("The course %1 is no longer in the store").arg(*course_id));
        id = *course_id;
    } else {
        const QSqlQuery query
            = db.exec(QStringLiteral("INSERT INTO courses (title, items, created, modified)"
                                     " VALUES (?, ?, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)"),
                      {DbConnection::text(title), stored_text(items)});
        id = query.lastInsertId().toLongLong();
    }
    db.commit();
    return id;
}

CourseRecord DbManager::get_course(qint64 course_id) const
{
    DbConnection db = read();
    QSqlQuery query = db.exec(QStringLiteral("SELECT id, title, items, created, modified"
                                             " FROM courses WHERE id = ?"),
                              {course_id});
    if (!query.next()) {
        // A missing course is a plain DbError here, not the DbRowGone that save_course() throws.
        throw DbError(QStringLiteral("There is no course with the id %1").arg(course_id));
    }
    CourseRecord course;
    course.id = query.value(0).toLongLong();
    course.title = query.value(1).toString();
    course.items = parse_items(query.value(2), course.id);
    course.created = query.value(3).toString();
    course.modified = query.value(4).toString();
    db.commit();
    return course;
}

// Gives the course the first free title: with "New Course" and "New Course (1)" taken it becomes
// "New Course (2)". A gap is filled, so with only "New Course" and "New Course (2)" stored the
// result is "New Course (1)".
qint64 DbManager::create_new_course(const QString &title)
{
    const QString base = title.isEmpty() ? QStringLiteral("New Course") : title;
    // The title test and the insert share one transaction, so no other writer can take the
    // chosen title in between.
    DbConnection db(m_path, options(Mode::Write));
    const QString taken_sql
        = QStringLiteral("SELECT EXISTS (SELECT 1 FROM courses WHERE title = ?)");
    QString candidate = base;
    for (int counter = 1; db.scalar(taken_sql, {candidate}).toBool(); ++counter) {
        // Built from base each time, not from the last candidate, so the suffixes do not pile up.
        candidate = QStringLiteral("%1 (%2)").arg(base).arg(counter);
    }
    // The new course starts with an empty list, not NULL, so that parse_items() can read it back.
    const QSqlQuery query
        = db.exec(QStringLiteral("INSERT INTO courses (title, items, created, modified)"
                                 " VALUES (?, ?, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)"),
                  {candidate, stored_text({})});
    const qint64 id = query.lastInsertId().toLongLong();
    db.commit();
    return id;
}

bool DbManager::delete_course(qint64 course_id)
{
    DbConnection db(m_path, options(Mode::Write));
    const QSqlQuery query
        = db.exec(QStringLiteral("DELETE FROM courses WHERE id = ?"), {course_id});
    db.commit();
    return query.numRowsAffected() > 0;
}

bool DbManager::has_any_courses() const
{
    DbConnection db = read();
    const bool any = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM courses)")).toBool();
    db.commit();
    return any;
}

// Without a current course the answer is false, although get_previous_course() then still finds
// the newest course; has_next_course() and get_next_course() differ in the same way.
bool DbManager::has_previous_course(std::optional<qint64> current_id) const
{
    if (!current_id) {
        return false;
    }
    DbConnection db = read();
    const bool found
        = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM courses WHERE id < ?)"),
                    {*current_id})
              .toBool();
    db.commit();
    return found;
}

bool DbManager::has_next_course(std::optional<qint64> current_id) const
{
    if (!current_id) {
        return false;
    }
    DbConnection db = read();
    const bool found
        = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM courses WHERE id > ?)"),
                    {*current_id})
              .toBool();
    db.commit();
    return found;
}

// With the ids 3, 5 and 9 stored, the course before 5 is 3 and the one after it is 9. Without a
// current id there is no WHERE, so previous gives the last course (9) and next the first (3). When
// no row lies in that direction the result is the blank value of get_new_course(), not an error.
CourseNavigation DbManager::course_neighbour(std::optional<qint64> current_id, bool previous) const
{
    QString sql = QStringLiteral("SELECT id, title, items FROM courses");
    QVariantList values;
    if (current_id) {
        sql += previous ? QStringLiteral(" WHERE id < ?") : QStringLiteral(" WHERE id > ?");
        values.append(*current_id);
    }
    // The sort direction must follow the comparison: "id < ?" with ascending order would give the
    // first course of all instead of the nearest one.
    sql += previous ? QStringLiteral(" ORDER BY id DESC LIMIT 1")
                    : QStringLiteral(" ORDER BY id ASC LIMIT 1");

    DbConnection db = read();
    QSqlQuery query = db.exec(sql, values);
    CourseNavigation course = get_new_course();
    if (query.next()) {
        course.id = query.value(0).toLongLong();
        course.title = query.value(1).toString();
        course.items = parse_items(query.value(2), *course.id);
    }
    db.commit();
    return course;
}

CourseNavigation DbManager::get_previous_course(std::optional<qint64> current_id) const
{
    return course_neighbour(current_id, true);
}

CourseNavigation DbManager::get_next_course(std::optional<qint64> current_id) const
{
    return course_neighbour(current_id, false);
}

// Newest course first, since ids grow with creation.
CourseSummaries DbManager::get_all_courses() const
{
    DbConnection db = read();
    QSqlQuery query
        = db.exec(QStringLiteral("SELECT id, title, items FROM courses ORDER BY id DESC"));
    CourseSummaries courses;
    while (query.next()) {
        CourseSummary course;
        course.id = query.value(0).toLongLong();
        course.title = query.value(1).toString();
        course.items = parse_items(query.value(2), course.id);
        courses.append(course);
    }
    db.commit();
    return courses;
}

// Compares whole texts: the order of keys within an entry does not matter, the order of the
// entries does. No course is left out of the test, so the list of a course already saved finds
// that course itself, and an empty list matches any course still without entries.
bool DbManager::items_exist(const QJsonArray &items) const
{
    DbConnection db = read();
    const bool found
        = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM courses WHERE items = ?)"),
                    {stored_text(items)})
              .toBool();
    db.commit();
    return found;
}
