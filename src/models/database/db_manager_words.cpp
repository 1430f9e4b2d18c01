/*
 * Stores a dictionary of words with their definitions and lists it page by page. The listings
 * build a filter and its bound values and hand them to words(), and the matching totals hand the
 * same filter to word_count(), so page numbers worked out from a total fit the pages. Words are
 * trimmed both when stored and when looked up by name. Writes to a word that has gone throw
 * DbRowGone, while adding a taken word gives an empty optional.
 */
#include "models/database/db_manager.h"

#include "models/database/db_error.h"
#include "models/database/db_row_gone.h"

#include <QSqlQuery>

#include <algorithm>

using Mode = DbConnection::Mode;

namespace {

// word_from reads these columns by index, so the order here and the indexes there must change
// together.
const QString word_columns = QStringLiteral("id, word, definition, created, modified");

// Listings follow the word without regard to ASCII case; words equal in that sense keep the
// order of their row ids, so pages never overlap.
const QString word_order = QStringLiteral(" ORDER BY word COLLATE NOCASE, id");

// The query must already stand on a row, that is, next() must have returned true.
WordRecord word_from(const QSqlQuery &query)
{
    WordRecord record;
    record.id = query.value(0).toLongLong();
    record.word = query.value(1).toString();
    record.definition = query.value(2).toString();
    record.created = query.value(3).toString();
    record.modified = query.value(4).toString();
    return record;
}

// The search term is bound as a parameter; its "%" and "_" keep their LIKE meaning.
QString contains_pattern(const QString &term)
{
    return QLatin1Char('%') + term + QLatin1Char('%');
}

// The text may be longer than one letter. SQLite's LIKE ignores ASCII case, so "a" becomes "a%"
// and finds "Apple" too; an empty text becomes "%", which matches any word.
QString starts_with_pattern(const QString &letter)
{
    return letter + QLatin1Char('%');
}

} // namespace

std::optional<qint64> DbManager::add_word(const QString &word, const QString &definition)
{
    // The same trimmed value serves the lookup and the insert, so " book " is refused when "book"
    // is already there.
    const QVariant trimmed = DbConnection::text(word.trimmed());
    DbConnection db(m_path, options(Mode::Write));
    // A taken word is looked up rather than left to the unique constraint, which would use up
    // an id on every refused insert.
    if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM word_dictionary WHERE word = ?)"),
                  {trimmed})
            .toBool()) {
        return std::nullopt;
    }
    const QSqlQuery query
        = db.exec(QStringLiteral("INSERT INTO word_dictionary (word, definition) VALUES (?, ?)"),
                  {trimmed, DbConnection::text(definition.trimmed())});
    const std::optional<qint64> id = query.lastInsertId().toLongLong();
    db.commit();
    return id;
}

void DbManager::update_word(qint64 word_id, const QString &definition)
{
    DbConnection db(m_path, options(Mode::Write));
    // Only the definition and the modified time change. The word itself stays, and with it the
    // row's place in the listings.
    const QSqlQuery query = db.exec(QStringLiteral("UPDATE word_dictionary SET definition = ?,"
                                                   " modified = CURRENT_TIMESTAMP WHERE id = ?"),
                                    {DbConnection::text(definition.trimmed()), word_id});
    if (query.numRowsAffected() == 0)
        throw DbRowGone(QStringLiteral("The word %1 is no longer in the store").arg(word_id));
    db.commit();
}

void DbManager::delete_word(qint64 word_id)
{
    DbConnection db(m_path, options(Mode::Write));
    const QSqlQuery query
        = db.exec(QStringLiteral("DELETE FROM word_dictionary WHERE id = ?"), {word_id});
    if (query.numRowsAffected() == 0)
        throw DbRowGone(QStringLiteral("The word %1 is no longer in the store").arg(word_id));
    db.commit();
}

std::optional<WordRecord> DbManager::get_word_by_name(const QString &word) const
{
    DbConnection db = read();
    QSqlQuery query = db.exec(QStringLiteral("SELECT ") % word_columns
                                  % QStringLiteral(" FROM word_dictionary WHERE word = ?"),
                              {DbConnection::text(word.trimmed())});
    std::optional<WordRecord> record;
    if (query.next()) {
        record = word_from(query);
    }
    db.commit();
    return record;
}

// The filter is either empty or starts with a space and its own WHERE, since it is pasted straight
// after the table name.
WordRecords DbManager::words(const QString &where, const QVariantList &values, int page,
                             int page_size) const
{
    QVariantList bound = values;
    // Limit and offset come after the filter's values because their placeholders come last in the
    // SQL. Pages count from 1: page 3 of 50 skips 100 rows, and page 0 or below is read as page 1.
    // The product is taken in 64 bits, as page 30000001 of 100 skips 3000000000 rows, more than an
    // int holds.
    bound << page_size << qint64(std::max(0, page - 1)) * page_size;
    DbConnection db = read();
    // The page is chosen by sorting ids and words alone (read from the word index) and only its
    // rows are then read whole: sorting whole rows made later pages several times slower.
    QSqlQuery query
        = db.exec(QStringLiteral("SELECT ") % word_columns
                      % QStringLiteral(" FROM word_dictionary WHERE id IN"
                                       " (SELECT id FROM word_dictionary")
                      % where % word_order % QStringLiteral(" LIMIT ? OFFSET ?)") % word_order,
                  bound);
    WordRecords records;
    while (query.next()) {
        records.append(word_from(query));
    }
    db.commit();
    return records;
}

int DbManager::word_count(const QString &where, const QVariantList &values) const
{
    DbConnection db = read();
    const int count
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM word_dictionary") % where, values).toInt();
    db.commit();
    return count;
}

WordRecords DbManager::get_all_words(int page, int page_size, const QString &search_term) const
{
    if (search_term.isEmpty()) {
        return words({}, {}, page, page_size);
    }
    const QString pattern = contains_pattern(search_term);
    // The pattern is bound once for each placeholder. A row that matches in both columns is still
    // listed once.
    return words(QStringLiteral(" WHERE word LIKE ? OR definition LIKE ?"), {pattern, pattern},
                 page, page_size);
}

int DbManager::get_total_word_count(const QString &search_term) const
{
    // The cases must stay those of get_all_words: 101 hits at 50 a page have to mean three pages
    // there.
    if (search_term.isEmpty()) {
        return word_count({}, {});
    }
    const QString pattern = contains_pattern(search_term);
    return word_count(QStringLiteral(" WHERE word LIKE ? OR definition LIKE ?"),
                      {pattern, pattern});
}

WordRecords DbManager::get_words_starting_with(const QString &letter, int page, int page_size) const
{
    return words(QStringLiteral(" WHERE word LIKE ?"), {starts_with_pattern(letter)}, page,
                 page_size);
}

int DbManager::get_total_words_starting_with(const QString &letter) const
{
    return word_count(QStringLiteral(" WHERE word LIKE ?"), {starts_with_pattern(letter)});
}
