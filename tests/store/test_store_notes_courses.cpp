/*
 * Exercises the notes and courses half of DbManager through Qt Test. Each case builds its own
 * TempStore, so rows and ids never carry over from one case to the next. Cases act through db()
 * and check what the same interface reads back. They turn to raw() where that is not enough: to
 * move times into the past, to look at the stored text, to damage a row or to dump the store for a
 * before and after comparison.
 */
#include "models/database/db_error.h"
#include "store_fixture.h"
#include "utils/json_writer.h"

#include <QJsonDocument>
#include <QtTest>

// Parses a fixture literal. Malformed text or a top-level object gives an empty array, not an
// error, so a literal must be a valid JSON array.
static QJsonArray json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).array();
}

// Keeps the list order, so one comparison with the expected texts checks order, count and content
// together.
static QStringList contents(const NoteRecords &notes)
{
    QStringList list;
    for (const NoteRecord &note : notes) {
        list.append(note.content);
    }
    return list;
}

// Qt Test runs the private slots in the order they are declared; a new case has to be declared
// here to run at all.
class TestStoreNotesCourses : public QObject
{
    Q_OBJECT

private slots:
    void notes_of_a_verse();
    void ayahs_with_notes_agree_with_has_note();
    void edited_note_comes_first();
    void all_notes_carry_their_verse();
    void note_exists_is_exact();
    void delete_all_notes_of_one_verse();
    void unknown_note_ids_change_nothing();

    void create_new_course_titles();
    void save_updates_in_place();
    void course_entries_are_stored_canonically();
    void navigation();
    void deleted_last_id_is_given_again();
    void items_exist_compares_canonical_text();
    void broken_stored_entries_fail_reading();
};

void TestStoreNotesCourses::notes_of_a_verse()
{
    TempStore store;
    DbManager &db = store.db();
    QVERIFY(db.get_notes(2, 255).isEmpty());
    QVERIFY(!db.has_note(2, 255));
    const qint64 a = db.add_note(2, 255, QStringLiteral("first"));
    const qint64 b = db.add_note(2, 255, QStringLiteral("second"));
    db.add_note(2, 256, QStringLiteral("other verse"));
    QVERIFY(b > a);
    QVERIFY(db.has_note(2, 255));
    const NoteRecords notes = db.get_notes(2, 255);
    // Both notes may be created within the same second, so a listing by time alone would leave
    // their order open. Expecting "second" before "first" means that a tie goes to the note added
    // later, the one with the higher id.
    QCOMPARE(contents(notes), (QStringList{"second", "first"}));
    QCOMPARE(notes.first().id, b);
    QVERIFY(!notes.first().surah && !notes.first().ayah); // not part of this listing
    // The creation time is handed out as text. fromString gives an invalid QDateTime for any other
    // layout, so this pins the format as well as the presence of a value.
    QVERIFY(QDateTime::fromString(notes.first().created, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                .isValid());
}

void TestStoreNotesCourses::ayahs_with_notes_agree_with_has_note()
{
    TempStore store;
    DbManager &db = store.db();
    QVERIFY(db.ayahs_with_notes(2).isEmpty());
    db.add_note(2, 1, QStringLiteral("a"));
    db.add_note(2, 3, QStringLiteral("b"));
    db.add_note(2, 3, QStringLiteral("c"));
    db.add_note(3, 2, QStringLiteral("another surah"));
    // Ayah 5 loses its only note again and must drop out of the set, while ayah 3 with its two
    // notes appears once.
    const qint64 gone = db.add_note(2, 5, QStringLiteral("removed"));
    db.delete_note(gone);
    QCOMPARE(db.ayahs_with_notes(2), (QSet<int>{1, 3}));
    QCOMPARE(db.ayahs_with_notes(3), (QSet<int>{2}));
    // Runs over ayahs with a note (1, 3), without one (4, 6), with a deleted one (5), and over
    // ayah 2, whose only note belongs to surah 3. A lookup that ignored the surah would fail at 2.
    for (int ayah = 1; ayah <= 6; ++ayah)
        QCOMPARE(db.ayahs_with_notes(2).contains(ayah), db.has_note(2, ayah));
}

void TestStoreNotesCourses::edited_note_comes_first()
{
    TempStore store;
    DbManager &db = store.db();
    const qint64 old = db.add_note(1, 1, QStringLiteral("old"));
    db.add_note(1, 1, QStringLiteral("newer"));
    db.add_note(3, 3, QStringLiteral("elsewhere"));
    // SQLite times have whole seconds: move the existing notes into the past.
    store.raw().exec(QStringLiteral("UPDATE notes SET created = datetime(created, '-1 hour')"));
    // The edit has to renew the created time. The old note has the lower id, so with equal times
    // it would stay behind "newer"; with the others an hour back it leads both the listing of its
    // verse and the listing of all notes.
    db.update_note(old, QStringLiteral("edited\nline two"));
    QCOMPARE(contents(db.get_notes(1, 1)), (QStringList{"edited\nline two", "newer"}));
    QCOMPARE(db.get_all_notes().first().id, old);
    QCOMPARE(db.get_all_notes().first().content, QStringLiteral("edited\nline two"));
}

void TestStoreNotesCourses::all_notes_carry_their_verse()
{
    TempStore store;
    DbManager &db = store.db();
    db.add_note(5, 6, QStringLiteral("a"));
    db.add_note(7, 8, QString());
    // The listing over all verses fills in surah and ayah, which get_notes leaves unset, and puts
    // the note added last at index 0.
    const NoteRecords all = db.get_all_notes();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).surah, std::optional<int>(7));
    QCOMPARE(all.at(0).ayah, std::optional<int>(8));
    QCOMPARE(all.at(0).content, QString()); // empty content is stored as empty text
    // QCOMPARE treats a null and an empty QString as equal, so the line above would pass for
    // either. This check is the one that tells them apart: a null QString goes in and a non-null
    // empty one comes out.
    QVERIFY(!all.at(0).content.isNull());
    QCOMPARE(all.at(1).surah, std::optional<int>(5));
}

void TestStoreNotesCourses::note_exists_is_exact()
{
    TempStore store;
    DbManager &db = store.db();
    // Mixes Arabic, double quotes, the SQL wildcards % and _, and an emoji that takes two UTF-16
    // units, so the text must survive quoting and encoding unchanged to be found again.
    const QString text = QString::fromUtf8("ملاحظة \"مهمة\" 100% _ 😀");
    db.add_note(4, 4, text);
    QVERIFY(db.note_exists(4, 4, text));
    QVERIFY(!db.note_exists(4, 4, text + QLatin1Char(' ')));
    QVERIFY(!db.note_exists(4, 5, text));
    // A LIKE comparison would let this pattern match the stored note; only a plain equality test
    // answers false.
    QVERIFY(!db.note_exists(4, 4, QStringLiteral("%")));
}

void TestStoreNotesCourses::delete_all_notes_of_one_verse()
{
    TempStore store;
    DbManager &db = store.db();
    for (int i = 0; i < 3; ++i) {
        db.add_note(9, 9, QString::number(i));
    }
    // Same surah, neighbouring ayah: the note is lost if the deletion filters by surah alone.
    const qint64 keep = db.add_note(9, 10, QStringLiteral("keep"));
    db.delete_all_notes(9, 9);
    QVERIFY(!db.has_note(9, 9));
    QCOMPARE(db.get_all_notes().size(), 1);
    db.delete_note(keep);
    QVERIFY(db.get_all_notes().isEmpty());
}

void TestStoreNotesCourses::unknown_note_ids_change_nothing()
{
    TempStore store;
    store.db().add_note(1, 2, QStringLiteral("x"));
    const QStringList before = store.raw().dump();
    // The two calls report an unknown id differently: update_note throws DbError, delete_note
    // returns false. The dump is compared after both, so neither may leave a trace.
    QVERIFY_EXCEPTION_THROWN(store.db().update_note(999, QStringLiteral("y")), DbError);
    QVERIFY(!store.db().delete_note(999));
    QCOMPARE(store.raw().dump(), before);
}

void TestStoreNotesCourses::create_new_course_titles()
{
    TempStore store;
    DbManager &db = store.db();
    QVERIFY(!db.has_any_courses());
    const qint64 a = db.create_new_course();
    // A null title falls back to the default one, just like the call without an argument. As "New
    // Course" is taken by then, the number in brackets goes up: (1) here, (2) for the next.
    const qint64 b = db.create_new_course(QString());
    const qint64 c = db.create_new_course();
    QCOMPARE(db.get_course(a).title, QStringLiteral("New Course"));
    QCOMPARE(db.get_course(b).title, QStringLiteral("New Course (1)"));
    QCOMPARE(db.get_course(c).title, QStringLiteral("New Course (2)"));
    QCOMPARE(db.get_course(c).items, QJsonArray());
    QVERIFY(db.has_any_courses());

    const QString arabic = QString::fromUtf8("دروس");
    // save_course stores the title as given, which sets up both the bare title and its "(1)" form.
    // create_new_course then has to step past each taken name and arrives at "(2)".
    db.save_course(std::nullopt, arabic, {});
    db.save_course(std::nullopt, arabic + QStringLiteral(" (1)"), {});
    QCOMPARE(db.get_course(db.create_new_course(arabic)).title, arabic + QStringLiteral(" (2)"));
    // Case and blanks count.
    QCOMPARE(db.get_course(db.create_new_course(QStringLiteral("new course"))).title,
             QStringLiteral("new course"));
    QCOMPARE(db.get_course(db.create_new_course(QStringLiteral("New Course "))).title,
             QStringLiteral("New Course "));
}

void TestStoreNotesCourses::save_updates_in_place()
{
    TempStore store;
    DbManager &db = store.db();
    const qint64 id = db.save_course(std::nullopt, QStringLiteral("A"), json(R"([{"text": "x"}])"));
    // Puts both times far back, so that the save below shows a changed modified time even when the
    // whole test runs within one second.
    store.raw().exec(QStringLiteral(
        "UPDATE courses SET created = '2020-01-01 00:00:00', modified = '2020-01-01 00:00:00'"));
    // With the id of an existing row the call updates that row and returns the same id. The empty
    // array replaces the old entries; nothing is merged.
    QCOMPARE(db.save_course(id, QStringLiteral("B"), {}), id);
    const CourseRecord course = db.get_course(id);
    QCOMPARE(course.title, QStringLiteral("B"));
    QCOMPARE(course.items, QJsonArray());
    QCOMPARE(course.created, QStringLiteral("2020-01-01 00:00:00"));
    // Comparing the strings works because the format has a fixed width and runs from year to
    // second.
    QVERIFY(course.modified > course.created);
    QCOMPARE(db.get_all_courses().size(), 1);
    // An id without a row is refused and nothing is stored; 0 means a new course.
    QVERIFY_EXCEPTION_THROWN(db.save_course(4242, QStringLiteral("C"), {}), DbError);
    QCOMPARE(db.get_all_courses().size(), 1);
    const qint64 fresh = db.save_course(qint64(0), QStringLiteral("D"), {});
    QVERIFY(fresh != 0 && fresh != id);
    QCOMPARE(db.get_all_courses().size(), 2);
    QVERIFY_EXCEPTION_THROWN(db.get_course(4242), DbError);
}

void TestStoreNotesCourses::course_entries_are_stored_canonically()
{
    TempStore store;
    DbManager &db = store.db();
    const QJsonArray items
        = json(R"([{"user_data": {"type": "ayah", "surah": 2, "start": 255, "end": 255},
                                       "text": "Surah 2: Ayah 255"},
                                      {"type": "note", "user_data": {"type": "note", "content": "a\nb", "timestamp": "t"},
                                       "extra": {"kept": [1, "two"]}},
                                      {"text": "Search: \u0631\u062d\u0645\u0629", "user_data": {"type": "search", "query": "\u0631\u062d\u0645\u0629"}}])");
    const qint64 id = db.save_course(std::nullopt, QStringLiteral("c"), items);
    const QString stored
        = store.raw()
              .scalar(QStringLiteral("SELECT items FROM courses WHERE id = ?"), {id})
              .toString();
    QCOMPARE(
        stored,
        QStringLiteral(
            R"([{"text": "Surah 2: Ayah 255", "user_data": {"end": 255, "start": 255, "surah": 2, "type": "ayah"}}, )"
            R"({"extra": {"kept": [1, "two"]}, "type": "note", "user_data": {"content": "a\nb", "timestamp": "t", "type": "note"}}, )"
            R"({"text": "Search: \u0631\u062d\u0645\u0629", "user_data": {"query": "\u0631\u062d\u0645\u0629", "type": "search"}}])"));
    const CourseRecord course = db.get_course(id);
    QCOMPARE(course.items, items);
    // Here \n is a real line break, not two characters: the escape in the stored text must be
    // undone on reading.
    QCOMPARE(course.items.at(1)
                 .toObject()
                 .value(QStringLiteral("user_data"))
                 .toObject()
                 .value(QStringLiteral("content"))
                 .toString(),
             QStringLiteral("a\nb"));
    QCOMPARE(db.save_course(std::nullopt, QStringLiteral("empty"), {}), id + 1);
    QCOMPARE(store.raw()
                 .scalar(QStringLiteral("SELECT items FROM courses WHERE id = ?"), {id + 1})
                 .toString(),
             QStringLiteral("[]"));
}

// Walks a ring in which std::nullopt, the blank new course, sits between the last and the first
// course. With a, b and c, next runs a, b, c, blank and back to a; previous runs the other way.
void TestStoreNotesCourses::navigation()
{
    TempStore store;
    DbManager &db = store.db();
    // Without courses every neighbour is the blank new course.
    QVERIFY(!db.get_next_course(std::nullopt).id);
    QVERIFY(!db.get_previous_course(std::nullopt).id);
    const qint64 a = db.save_course(std::nullopt, QStringLiteral("a"), json(R"([{"n": 1}])"));
    const qint64 b = db.save_course(std::nullopt, QStringLiteral("b"), {});
    const qint64 c = db.save_course(std::nullopt, QStringLiteral("c"), {});

    QVERIFY(!db.has_previous_course(a));
    QVERIFY(db.has_next_course(a));
    QVERIFY(db.has_previous_course(c));
    QVERIFY(!db.has_next_course(c));
    // From the blank course both tests answer false, although get_previous_course and
    // get_next_course do lead to c and a from there. They can't be used to predict what the get
    // calls return.
    QVERIFY(!db.has_previous_course(std::nullopt));
    QVERIFY(!db.has_next_course(std::nullopt));

    const CourseNavigation before_first = db.get_previous_course(a);
    QVERIFY(!before_first.id);
    QCOMPARE(before_first.title, QString());
    QVERIFY(before_first.items.isEmpty());
    QVERIFY(!db.get_next_course(c).id);
    QCOMPARE(db.get_previous_course(std::nullopt).id, std::optional<qint64>(c));
    QCOMPARE(db.get_next_course(std::nullopt).id, std::optional<qint64>(a));
    QCOMPARE(db.get_next_course(std::nullopt).items, json(R"([{"n": 1}])"));
    QCOMPARE(db.get_previous_course(c).title, QStringLiteral("b"));
    // Ids need not be consecutive: with b gone, the neighbour of a is c.
    db.delete_course(b);
    QCOMPARE(db.get_next_course(a).id, std::optional<qint64>(c));

    const CourseSummaries all = db.get_all_courses();
    QCOMPARE(all.size(), 2);
    // The listing runs opposite to the navigation, with the course saved last at the front.
    QCOMPARE(all.at(0).id, c);
    QCOMPARE(all.at(1).id, a);
    QCOMPARE(all.at(1).items, json(R"([{"n": 1}])"));
    QVERIFY(!DbManager::get_new_course().id);
}

// After the highest id is deleted, the next course receives it again, as SQLite does for an
// INTEGER PRIMARY KEY without AUTOINCREMENT. An id kept past a deletion may therefore name a
// different course later.
void TestStoreNotesCourses::deleted_last_id_is_given_again()
{
    TempStore store;
    DbManager &db = store.db();
    db.create_new_course();
    const qint64 last = db.create_new_course();
    db.delete_course(last);
    QCOMPARE(db.create_new_course(), last);
}

void TestStoreNotesCourses::items_exist_compares_canonical_text()
{
    TempStore store;
    DbManager &db = store.db();
    // An empty list is no special case: it is found only if some course is stored with no entries.
    // None is here, nor after "one title" is saved, but the blank course at the end makes the
    // answer true.
    QVERIFY(!db.items_exist({}));
    const QJsonArray two = json(
        R"([{"user_data": {"type": "search", "query": "\u0631\u062d\u0645\u0629"}, "text": "s"},
                                     {"text": "Surah 1: Ayah 1", "user_data": {"type": "ayah", "surah": 1, "start": 1, "end": 1}}])");
    db.save_course(std::nullopt, QStringLiteral("one title"), two);
    QVERIFY(db.items_exist(two));
    // Key order inside objects does not matter, entry order does, and so do value types.
    QVERIFY(db.items_exist(json(
        R"([{"text": "s", "user_data": {"query": "\u0631\u062d\u0645\u0629", "type": "search"}},
                                    {"user_data": {"end": 1, "start": 1, "surah": 1, "type": "ayah"}, "text": "Surah 1: Ayah 1"}])")));
    QVERIFY(!db.items_exist(QJsonArray{two.at(1), two.at(0)}));
    // Differs from the stored course just in "surah": "1" against 1. The quotes make the canonical
    // texts unequal.
    QVERIFY(!db.items_exist(json(
        R"([{"user_data": {"type": "search", "query": "\u0631\u062d\u0645\u0629"}, "text": "s"},
                                     {"text": "Surah 1: Ayah 1", "user_data": {"type": "ayah", "surah": "1", "start": 1, "end": 1}}])")));
    QVERIFY(!db.items_exist({}));
    db.create_new_course(QStringLiteral("blank"));
    QVERIFY(db.items_exist({}));
}

void TestStoreNotesCourses::broken_stored_entries_fail_reading()
{
    TempStore store;
    DbManager &db = store.db();
    const qint64 id = db.create_new_course();
    // The stored text breaks off after the colon, so it is no complete JSON document.
    store.raw().exec(QStringLiteral("UPDATE courses SET items = '[{\"text\": ' WHERE id = ?"),
                     {id});
    QVERIFY_EXCEPTION_THROWN(db.get_course(id), DbError);
    // One damaged row makes the whole listing throw, rather than being skipped or shown as an
    // empty course.
    QVERIFY_EXCEPTION_THROWN(db.get_all_courses(), DbError);
    // From the blank course the next one is the first stored course, here the damaged row.
    QVERIFY_EXCEPTION_THROWN(db.get_next_course(std::nullopt), DbError);
    // The title test and the listing of titles still work around it.
    QCOMPARE(db.create_new_course(), id + 1);
}

// Supplies main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestStoreNotesCourses)
#include "test_store_notes_courses.moc"
