#pragma once

#include "models/database/bookmark_record.h"
#include "models/database/course_record.h"
#include "models/database/db_connection.h"
#include "models/database/hifz_record.h"
#include "models/database/note_record.h"
#include "models/database/pinned_group_record.h"
#include "models/database/pinned_verse_record.h"
#include "models/database/word_record.h"

#include <QJsonArray>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

class SearchEngine;

// The user's own data: notes, courses, bookmarks, pinned-verse groups and the word dictionary,
// all in one SQLite file. Nothing is held in memory: every operation opens its own connection,
// works in one transaction and closes it, so every read sees the file as it is now. Database
// errors reach the caller as DbError unless an operation documents a false or empty result;
// a failed operation leaves the file as it was before it.
class DbManager
{
public:
    static constexpr int bookmark_limit = 2500;

    // The file "quran_notes.db" in the application-data folder (which depends on the
    // organization and application names set at start), created with its folder if needed.
    // Creates or completes the schema and seeds the default pinned group. Throws DbError.
    DbManager();
    // The same in the given folder (tests, tools). A file that fails its check (damaged pages,
    // tables that are not the store's, a schema that cannot be completed, or an empty file
    // with backups beside it) is left as it is and refused with a DbError that is damaged().
    explicit DbManager(const QString &folder);
    // Checks the database file `file`, of any name, and completes its schema as opening a
    // store does (a backup being restored is upgraded in its copy). Throws DbError with the
    // reason alone, the file not named.
    static void complete_file(const QString &file);

    QString db_path() const { return m_path; }
    // A store that cannot be written (the file or its folder is read-only) is opened as it is,
    // for reading: every write then fails with DbError(store_read_only_text()) before it
    // touches the file.
    bool read_only() const { return m_read_only; }
    static QString file_name() { return QStringLiteral("quran_notes.db"); }
    // How long an operation waits for another connection's lock before it fails.
    static constexpr int default_busy_timeout_ms = 5000;
    void set_busy_timeout(int milliseconds) { m_busy_timeout_ms = milliseconds; }
    int busy_timeout() const { return m_busy_timeout_ms; }

    // Notes, newest first
    NoteRecords get_notes(int surah, int ayah) const;
    NoteRecords get_all_notes() const;
    qint64 add_note(int surah, int ayah, const QString &content);
    // Throws DbRowGone when there is no note of that id (nothing is written then).
    void update_note(qint64 note_id, const QString &content);
    // False when there was no note of that id.
    bool delete_note(qint64 note_id);
    void delete_all_notes(int surah, int ayah);
    // The verse's one note becomes `content` (an empty text removes it), in one transaction:
    // a failure leaves the stored notes as they were.
    void replace_notes(int surah, int ayah, const QString &content);
    bool note_exists(int surah, int ayah, const QString &content) const;
    bool has_note(int surah, int ayah) const;
    // The verses of the surah with at least one note: what has_note() tells of each, in one
    // read, so that a listing of 286 verses does not open the store 286 times.
    QSet<int> ayahs_with_notes(int surah) const;

    // Courses, in id order (ids grow with creation). Saving under an id that no course has
    // throws DbRowGone.
    qint64 save_course(std::optional<qint64> course_id, const QString &title,
                       const QJsonArray &items);
    CourseRecord get_course(qint64 course_id) const;
    qint64 create_new_course(const QString &title = {});
    // False when there was no course of that id.
    bool delete_course(qint64 course_id);
    static CourseNavigation get_new_course() { return {}; }
    bool has_any_courses() const;
    bool has_previous_course(std::optional<qint64> current_id) const;
    bool has_next_course(std::optional<qint64> current_id) const;
    CourseNavigation get_previous_course(std::optional<qint64> current_id) const;
    CourseNavigation get_next_course(std::optional<qint64> current_id) const;
    CourseSummaries get_all_courses() const;
    bool items_exist(const QJsonArray &items) const;

    // Bookmarks, newest first, at most bookmark_limit
    void add_bookmark(int surah, int ayah);
    BookmarkRecords get_all_bookmarks(const SearchEngine &engine) const;
    // Whether the verse has a bookmark (the mushaf page marks it in its margin).
    bool has_bookmark(int surah, int ayah) const;
    // False when the verse had no bookmark.
    bool delete_bookmark(int surah, int ayah);
    // Puts deleted bookmarks back with their own times, so each returns to its place in the
    // list; a verse bookmarked again since keeps its newer bookmark.
    void restore_bookmarks(const BookmarkRecords &bookmarks);

    // Pinned groups
    std::optional<qint64> create_pinned_group(const QString &name);
    void delete_pinned_group(qint64 group_id);
    // False when another group has the name; throws DbRowGone when the group is gone, as
    // set_active_group and reorder_pinned_verses do.
    bool rename_pinned_group(qint64 group_id, const QString &new_name);
    PinnedGroupRecords get_pinned_groups() const;
    void set_active_group(qint64 group_id);
    std::optional<qint64> get_active_group_id() const;

    // Pinned verses; without a group id the active group is meant. Adding and removing give
    // false when there is no such group (or none is active); a store that fails throws DbError.
    bool is_pinned(int surah, int ayah, std::optional<qint64> group_id = {}) const;
    bool add_pinned_verse(int surah, int ayah, std::optional<qint64> group_id = {});
    bool remove_pinned_verse(int surah, int ayah, std::optional<qint64> group_id = {});
    PinnedVerseRecords get_active_pinned_verses() const;
    PinnedVerseRecords get_active_pinned_verses_ordered() const;
    PinnedVerseRecords get_pinned_verses_by_group_ordered(qint64 group_id) const;
    void reorder_pinned_verses(qint64 group_id, const QVector<QPair<int, int>> &new_order);
    PinnedVersesInGroups get_all_pinned_verses() const;

    // Word dictionary, listed by word without regard to ASCII case
    std::optional<qint64> add_word(const QString &word, const QString &definition);
    // Throws DbRowGone when there is no word of that id (nothing is written then).
    void update_word(qint64 word_id, const QString &definition);
    // Throws DbRowGone when there is no word of that id, DbError when the store fails.
    void delete_word(qint64 word_id);
    std::optional<WordRecord> get_word_by_name(const QString &word) const;
    WordRecords get_all_words(int page = 1, int page_size = 50,
                              const QString &search_term = {}) const;
    int get_total_word_count(const QString &search_term = {}) const;
    WordRecords get_words_starting_with(const QString &letter, int page = 1,
                                        int page_size = 50) const;
    int get_total_words_starting_with(const QString &letter) const;
    // Reads a two-column words CSV (first row skipped), streamed: the file is never held whole.
    // Throws on a file that cannot be opened, on a line that is not UTF-8 text (or holds a NUL
    // byte) and on a database failure; the rows before the failing one stay stored.
    WordImportCounts import_words_from_csv(const QString &file_path,
                                           const WordImportProgressCallback &progress = {});
    // Writes every word to a words CSV, replacing the file only once it is complete.
    bool export_words_to_csv(const QString &file_path) const;

    // Memorization: the pages the student added, by page, and their grades, by page and time
    // (one page's when `page` is given). A store of an older version opened read-only has none.
    HifzCardRecords get_hifz_cards() const;
    HifzGradeRecords get_hifz_grades(std::optional<int> page = {}) const;
    // Every grade as the schedule reads it, in no particular order; grades whose time cannot be
    // read are left out.
    HifzReviews get_hifz_reviews() const;
    // Adds the pages (1 to 604; others are ignored) not added yet; gives how many were new.
    int add_hifz_pages(const QVector<int> &pages, const QDateTime &added);
    // Stores a grade (1 to 4) of a page at a local time, adding the page when it was not. A
    // bad page or grade, or a time not after the page's last review (a clock set back), is
    // refused: the refusal's text, and nothing is stored.
    std::optional<QString> add_hifz_grade(int page, int grade, const QDateTime &at);
    // Takes the page's last grade back; nothing when it has none. The page stays added.
    std::optional<HifzGradeRecord> undo_hifz_grade(int page);
    // Brings an archive's cards and grades in without lowering what is stored: a page keeps the
    // earlier of its two added times; a review of a page and time the store lacks is added, the
    // same review is kept once, and of two different ones the later recorded wins.
    HifzMergeCounts merge_hifz(const HifzCardRecords &cards, const HifzGradeRecords &grades);

    // The application-data folder the default constructor uses. Throws DbError.
    static QString default_folder();

private:
    // The given group, or the active one when none is given (nothing when none is active).
    std::optional<qint64> group_or_active(std::optional<qint64> group_id) const;
    struct FileTag
    {
    };
    DbManager(const QString &file, FileTag);
    void open_folder(const QString &folder);
    void open_file(const QString &path);
    void set_up_schema();
    static void complete_schema(DbConnection &db);
    void check_read_only_store();
    // Throws for a write on a read-only store.
    DbConnection::Options options(DbConnection::Mode mode, bool foreign_keys = false) const;
    DbConnection read() const { return DbConnection(m_path, options(DbConnection::Mode::Read)); }
    CourseNavigation course_neighbour(std::optional<qint64> current_id, bool previous) const;
    PinnedVerseRecords pinned_verses(const QString &where, const QVariantList &values,
                                     bool ordered) const;
    WordRecords words(const QString &where, const QVariantList &values, int page,
                      int page_size) const;
    int word_count(const QString &where, const QVariantList &values) const;

    QString m_path;
    int m_busy_timeout_ms = default_busy_timeout_ms;
    bool m_read_only = false;
};
