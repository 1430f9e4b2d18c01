// The rules of course entries that need no window: reading, previews, verse runs, the change
// test, the entry model, recovery file names and the text export.
#include "../engine/fixture_corpus.h"
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/course_preview.h"
#include "models/courses/course_text_export.h"
#include "models/courses/note_recovery.h"
#include "models/courses/verse_runs.h"
#include "models/search_engine.h"
#include "models/translations/translation.h"
#include "utils/json_writer.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QMimeData>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using Verses = QVector<QPair<int, int>>;
// The data tables keep their columns as Qt meta-types. This makes the list of ranges known to that
// system, so that verse_runs_data() can declare it as a column and QFETCH can read it back.
Q_DECLARE_METATYPE(QVector<VerseRange>)

namespace {

// Turns a fixture string into one stored entry. QJsonDocument holds an object or a list at its top
// level, so an entry that is a bare string or number is written inside a one-element list: ["not
// json"] gives the string, [7] the number.
QJsonValue json(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    if (document.isArray())
        return document.array().at(0);
    // Text that does not parse ends here too and gives an empty object instead of an error, so a
    // typing mistake in a fixture shows up as an entry without fields.
    return document.object();
}

// Stands in for the surah name lookup that course_entry_preview() takes as an argument, so those
// rows need no engine. Any number other than 1 and 2 gives the fallback name, which the row for
// surah 115 expects inside its preview.
QString chapter(int surah)
{
    if (surah == 1)
        return QStringLiteral("الفاتحة");
    if (surah == 2)
        return QStringLiteral("البقرة");
    return QStringLiteral("Unknown Chapter");
}

// Two surahs of two verses each; "الله" is found in 1:1 only.
FixtureCorpus &corpus_files()
{
    // Built on the first call and kept until the program ends, so the engine and the translation
    // file share one folder. In the plain text 1:2 holds "لله" without the leading alef, which is
    // why a search for "الله" gives 1:1 alone.
    static FixtureCorpus files(
        QStringLiteral("الفاتحة\nالبقرة\n"),
        QStringLiteral("1|1|بِسْمِ ٱللَّهِ\n1|2|ٱلْحَمْدُ لِلَّهِ\n2|1|الٓمٓ\n2|2|ذَٰلِكَ ٱلْكِتَٰبُ\n"),
        QStringLiteral("1|1|بسم الله\n1|2|الحمد لله\n2|1|الم\n2|2|ذلك الكتاب\n"));
    return files;
}

} // namespace

// Qt Test calls initTestCase() before the other slots, so the preview and export tests can
// dereference m_engine and m_translation without a check. A slot named x_data() fills a table, and
// x() then runs once for each of its rows.
class TestCourseLogic : public QObject
{
    Q_OBJECT

    std::unique_ptr<SearchEngine> m_engine;
    // Holds 1:1, 1:2 and 2:1 of the fixture text, not 2:2.
    std::optional<Translation> m_translation;

private slots:
    // Builds the shared engine from the fixture folder, then writes a small translation beside it
    // and loads that. The file has to be written before load() reads it.
    void initTestCase()
    {
        m_engine = std::make_unique<SearchEngine>(
            SearchEngine::development_layout(corpus_files().root()));
        const QString path = corpus_files().root() + QStringLiteral("/xx.txt");
        // The brackets in 1:1 and the gap at 2:2 are deliberate: the export test needs a
        // translation with brackets to show that they stay unspaced, and the preview and export
        // tests need a verse without a translation.
        FixtureCorpus::write(path,
                             QStringLiteral("1|1|In the name (of Allah)\n"
                                            "1|2|Praise\n"
                                            "2|1|Alif Lam Mim\n"));
        m_translation.emplace(
            Translation::load({QStringLiteral("xx"), QStringLiteral("xx"), {}, {}, {}, false}, path,
                              QStringLiteral("xx.txt")));
    }

    void reading_rule_data();
    void reading_rule();
    void entry_preview_data();
    void entry_preview();
    void note_row_preview_data();
    void note_row_preview();
    void verse_runs_data();
    void verse_runs();
    void written_entries_in_canonical_form();
    void duplicate_search_test();
    void change_test_data();
    void change_test();
    void entry_model();
    void entry_model_drop_moves_rows();
    void unsaved_parts_data();
    void unsaved_parts();
    void note_identities_data();
    void note_identities();
    void recovery_file_round_trip();
    void old_recovery_files_are_removed();
    void pane_previews();
    void export_text_byte_for_byte();
    void export_text_with_translation_byte_for_byte();
    void export_of_empty_course_and_markup_data();
    void export_of_empty_course_and_markup();
    void failed_export_keeps_existing_file();
};

// Each row gives an entry, whether it counts as one, and the kind and verse range read from it.
// Rows without a range carry 0 in all three number columns.
void TestCourseLogic::reading_rule_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("is_entry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("surah"); // 0: no verse range
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    QTest::newRow("object")
        << R"({"user_data": {"type": "ayah", "surah": 2, "start": 5, "end": 7}})" << true << "ayah"
        << 2 << 5 << 7;
    // json() removes the outer list and leaves a string whose own content is a JSON object. Such a
    // string is read like the object itself.
    QTest::newRow("string holding an object")
        << R"(["{\"text\": \"t\", \"user_data\": {\"type\": \"search\", \"query\": \"q\"}}"])"
        << true << "search" << 0 << 0 << 0;
    QTest::newRow("string that is no object") << R"(["not json"])" << false << "" << 0 << 0 << 0;
    QTest::newRow("string holding a list") << R"(["[1, 2]"])" << false << "" << 0 << 0 << 0;
    QTest::newRow("number") << R"([7])" << false << "" << 0 << 0 << 0;
    // The two objects are not merged. The range 1:1 in user_data is ignored once data has content,
    // so the row expects a note without a range.
    QTest::newRow("data wins when not empty")
        << R"({"data": {"type": "note"}, "user_data": {"type": "ayah", "surah": 1, "start": 1}})"
        << true << "note" << 0 << 0 << 0;
    // An empty data object does not hide user_data. There is no end here, so the range closes on
    // its start: 1:3 to 1:3.
    QTest::newRow("empty data falls back")
        << R"({"data": {}, "user_data": {"type": "ayah", "surah": 1, "start": 3}})" << true
        << "ayah" << 1 << 3 << 3;
    QTest::newRow("data that is no object falls back")
        << R"({"data": "x", "user_data": {"type": "search"}})" << true << "search" << 0 << 0 << 0;
    QTest::newRow("missing kind reads as ayah")
        << R"({"user_data": {"surah": 3, "start": 2, "end": 3}})" << true << "ayah" << 3 << 2 << 3;
    // Differs from the missing kind above: a type that is present but no string gives an empty
    // kind, not "ayah".
    QTest::newRow("kind of another type")
        << R"({"user_data": {"type": 5}})" << true << "" << 0 << 0 << 0;
    QTest::newRow("no user_data") << R"({"text": "x"})" << true << "ayah" << 0 << 0 << 0;
    // Numbers in strings are not converted. One unusable field drops the whole range, even though
    // start is valid here.
    QTest::newRow("surah as a string")
        << R"({"user_data": {"type": "ayah", "surah": "2", "start": 5}})" << true << "ayah" << 0
        << 0 << 0;
    // A fraction is refused, not rounded: 1.5 gives no range instead of verse 1.
    QTest::newRow("fractional verse")
        << R"({"user_data": {"type": "ayah", "surah": 2, "start": 1.5}})" << true << "ayah" << 0
        << 0 << 0;
    QTest::newRow("zero surah") << R"({"user_data": {"surah": 0, "start": 5}})" << true << "ayah"
                                << 0 << 0 << 0;
    // A bad end costs less than a bad surah or start: the range survives and shrinks to its first
    // verse, here 7 to 7. The next row has the same result for an end that is a string.
    QTest::newRow("end below start reads as one verse")
        << R"({"user_data": {"surah": 2, "start": 7, "end": 3}})" << true << "ayah" << 2 << 7 << 7;
    QTest::newRow("end of another type defaults")
        << R"({"user_data": {"surah": 2, "start": 7, "end": "9"}})" << true << "ayah" << 2 << 7
        << 7;
    // Reading sets no upper limit on the surah, so code that uses a range has to cope with one the
    // text does not hold. pane_previews() and the export test cover that side.
    QTest::newRow("surah outside the text is still a range")
        << R"({"user_data": {"surah": 200, "start": 1}})" << true << "ayah" << 200 << 1 << 1;
}

// Follows the order in which the functions build on each other: the stored value to an object, the
// object to its fields, and the fields to a kind and a range.
void TestCourseLogic::reading_rule()
{
    QFETCH(QString, entry);
    QFETCH(bool, is_entry);
    QFETCH(QString, kind);
    QFETCH(int, surah);
    QFETCH(int, start);
    QFETCH(int, end);
    const std::optional<QJsonObject> object = course_entry_object(json(entry.toUtf8().constData()));
    QCOMPARE(bool(object), is_entry);
    // For a value that is no entry there are no fields to read, so the other columns of such a row
    // are not checked.
    if (!object)
        return;
    const QJsonObject fields = course_entry_fields(*object);
    QCOMPARE(course_entry_kind(fields), kind);
    const std::optional<VerseRange> range = course_verse_range(fields);
    // Surah 0 stands for "no range" on both sides, so this catches a missing range as well as an
    // unexpected one. It works because a zero surah is itself read as no range.
    QCOMPARE(range ? range->surah : 0, surah);
    if (range) {
        QCOMPARE(range->start, start);
        QCOMPARE(range->end, end);
    }
}

void TestCourseLogic::entry_preview_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("preview");

    // The wording depends on whether start equals end: singular "الآية" with one number, plural
    // "الآيات" with two. Verse 255 is not in the fixture text, and the preview needs just the
    // surah's name and the numbers.
    QTest::newRow("single verse")
        << R"({"user_data": {"type": "ayah", "surah": 2, "start": 255, "end": 255}})"
        << QStringLiteral("سورة البقرة  الآية 255");
    QTest::newRow("range") << R"({"user_data": {"type": "ayah", "surah": 1, "start": 2, "end": 5}})"
                           << QStringLiteral("سورة الفاتحة  الآيات 2 - 5");
    QTest::newRow("no end") << R"({"user_data": {"surah": 1, "start": 4}})"
                            << QStringLiteral("سورة الفاتحة  الآية 4");
    QTest::newRow("unknown surah") << R"({"user_data": {"surah": 115, "start": 1, "end": 2}})"
                                   << QStringLiteral("سورة Unknown Chapter  الآيات 1 - 2");
    // Without a start there is no range, and the preview is then empty instead of naming the surah
    // alone.
    QTest::newRow("range without start")
        << R"({"user_data": {"type": "ayah", "surah": 1}})" << QString();
    QTest::newRow("search") << R"({"user_data": {"type": "search", "query": "الله"}})"
                            << QStringLiteral("بحث: الله");
    // Spaces are trimmed first, then the line is cut to 30 characters: 26 letters and "0123". The
    // dots stand in front and are there for short notes too; nothing marks the cut at the end.
    QTest::newRow("note first line trimmed and cut")
        << R"({"type": "note", "user_data": {"type": "note", "content": "  abcdefghijklmnopqrstuvwxyz0123456789  \nsecond"}})"
        << QStringLiteral("...abcdefghijklmnopqrstuvwxyz0123");
    // The first line is taken before trimming. Trimming the whole text first would drop the line
    // break and show "second line" instead.
    QTest::newRow("note starting with an empty line")
        << R"({"type": "note", "user_data": {"type": "note", "content": "\nsecond line"}})"
        << QStringLiteral("...");
    QTest::newRow("note without content")
        << R"({"user_data": {"type": "note"}})" << QStringLiteral("...");
    // The same precedence as in the reading rule: data has content, so the text in user_data is
    // not shown.
    QTest::newRow("note through data")
        << R"({"data": {"type": "note", "content": "from data"}, "user_data": {"type": "note", "content": "x"}})"
        << QStringLiteral("...from data");
    QTest::newRow("unknown kind") << R"({"user_data": {"type": "video"}})" << QString();
    QTest::newRow("no entry") << R"(["plain words"])" << QString();
}

void TestCourseLogic::entry_preview()
{
    QFETCH(QString, entry);
    QFETCH(QString, preview);
    QCOMPARE(course_entry_preview(json(entry.toUtf8().constData()), chapter), preview);
}

// The row preview differs from the entry preview above: its dots come at the end, appear only when
// the text is too long, and the first line keeps its spaces.
void TestCourseLogic::note_row_preview_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("preview");
    const QString thirty(30, QLatin1Char('a'));
    QTest::newRow("short") << QStringLiteral("hello") << QStringLiteral("hello");
    QTest::newRow("exactly thirty") << thirty << thirty;
    // The limit is 30 characters before the dots: 31 characters give the first 30 and "...", so
    // the result itself may be 33 long.
    QTest::newRow("thirty-one") << thirty + QLatin1Char('b') << thirty + QStringLiteral("...");
    // The dots depend on the length of the whole text, not on the line shown. Here 6 + 30 = 36
    // characters exceed 30, so the short line "first" gets dots. In the next row the whole text
    // has 7 characters, and the hidden second line adds none.
    QTest::newRow("short first line of a long text")
        << QStringLiteral("first\n") + thirty << QStringLiteral("first...");
    QTest::newRow("first line kept untrimmed")
        << QStringLiteral("  x  \ny") << QStringLiteral("  x  ");
    // Characters above U+FFFF count once.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    // The emoji takes two UTF-16 units, so this text has 30 characters but a QString size of 31. A
    // limit measured with size() would cut it.
    QString twenty_nine_and_emoji = QString(29, QLatin1Char('a')) + emoji;
    QTest::newRow("astral character counts once") << twenty_nine_and_emoji << twenty_nine_and_emoji;
    // Here 31 characters take 33 units. A cut after 30 units would fall inside the first emoji and
    // leave half a surrogate pair.
    QTest::newRow("astral character is not split") << QString(29, QLatin1Char('a')) + emoji
            + emoji << QString(29, QLatin1Char('a')) + emoji + QStringLiteral("...");
}

void TestCourseLogic::note_row_preview()
{
    QFETCH(QString, text);
    QFETCH(QString, preview);
    // The leading :: is needed because this slot has the same name as the free function and hides
    // it inside the class.
    QCOMPARE(::note_row_preview(text), preview);
}

// Selected verses become runs of consecutive numbers. Surahs keep the order in which they first
// appear in the selection, while verses within a surah are sorted.
void TestCourseLogic::verse_runs_data()
{
    QTest::addColumn<Verses>("selected");
    QTest::addColumn<QVector<VerseRange>>("runs");
    using V = QVector<QPair<int, int>>;
    using R = QVector<VerseRange>;
    // Verse 8 is missing, so 5, 6, 7 close one run and 9 starts another. Surah 1 comes last
    // because it was selected last.
    QTest::newRow("two surahs, surah 2 first")
        << V{{2, 5}, {2, 6}, {2, 7}, {2, 9}, {1, 1}} << R{{2, 5, 7}, {2, 9, 9}, {1, 1, 1}};
    // Surah 3 appears first and stays first. Its verses 4, 2, 3 sort to the run 2-4, although
    // verses of surah 1 lie between them in the selection.
    QTest::newRow("unsorted within a surah, surahs interleaved")
        << V{{3, 4}, {1, 9}, {3, 2}, {3, 3}, {1, 8}} << R{{3, 2, 4}, {1, 8, 9}};
    // A run grows only by the next number. The sorted verses are 3, 3, 4: the second 3 does not
    // follow the first, so it opens a new run, which 4 then extends.
    QTest::newRow("a verse selected twice") << V{{2, 3}, {2, 3}, {2, 4}} << R{{2, 3, 3}, {2, 3, 4}};
    QTest::newRow("one verse") << V{{114, 6}} << R{{114, 6, 6}};
    QTest::newRow("nothing") << V{} << R{};
}

void TestCourseLogic::verse_runs()
{
    QFETCH(Verses, selected);
    QFETCH(QVector<VerseRange>, runs);
    QCOMPARE(group_verse_runs(selected), runs);
}

void TestCourseLogic::written_entries_in_canonical_form()
{
    QCOMPARE(
        JsonWriter::canonical(QJsonArray{verse_range_item({2, 255, 255})}),
        QByteArray(
            R"([{"text": "Surah 2: Ayah 255", "user_data": {"end": 255, "start": 255, "surah": 2, "type": "ayah"}}])"));
    QCOMPARE(
        JsonWriter::canonical(verse_range_item({2, 5, 7})),
        QByteArray(
            R"({"text": "Surah 2: Ayah 5-7", "user_data": {"end": 7, "start": 5, "surah": 2, "type": "ayah"}})"));
    QCOMPARE(
        JsonWriter::canonical(search_item(QStringLiteral("رحمة"))),
        QByteArray(
            R"({"text": "Search: \u0631\u062d\u0645\u0629", "user_data": {"query": "\u0631\u062d\u0645\u0629", "type": "search"}})"));
    // Passing the timestamp and the id makes the result predictable. A new note has its type both
    // at the top and in user_data, and it has no "text" key.
    QCOMPARE(
        JsonWriter::canonical(
            new_note_item(QStringLiteral("Mon Jan 1 10:00:00 2024"), QStringLiteral("id-1"))),
        QByteArray(
            R"({"type": "note", "user_data": {"content": "", "note_id": "id-1", "timestamp": "Mon Jan 1 10:00:00 2024", "type": "note"}})"));
    // The words older versions stored as a new note's text read as no text; any other text,
    // also one that holds them, is the reader's.
    QCOMPARE(note_text_for_editing(QStringLiteral("New note - click to edit")), QString());
    // One more character is enough to make the text the reader's own, so the comparison is with
    // the whole text and not with its beginning.
    QCOMPARE(note_text_for_editing(QStringLiteral("New note - click to edit!")),
             QStringLiteral("New note - click to edit!"));
    QCOMPARE(note_text_for_editing(QStringLiteral("ملاحظة")), QStringLiteral("ملاحظة"));
    // Each new note has an id of its own.
    const QJsonObject a = new_note_item(QStringLiteral("t"));
    // Both notes get the same timestamp "t", so a difference in identity can come only from the
    // id.
    const QJsonObject b = new_note_item(QStringLiteral("t"));
    QVERIFY(!note_identity(a).isEmpty());
    QVERIFY(note_identity(a) != note_identity(b));
}

void TestCourseLogic::duplicate_search_test()
{
    // The list mixes a search object, a verse range, a search stored as a string and a search
    // whose query is a number, so the check has to read entries by the same rule as the rest.
    const QJsonArray items{search_item(QStringLiteral("الله")), verse_range_item({1, 1, 1}),
                           QStringLiteral(R"({"user_data": {"type": "search", "query": "رب"}})"),
                           json(R"({"user_data": {"type": "search", "query": 5}})")};
    QVERIFY(course_has_search(items, QStringLiteral("الله")));
    QVERIFY(course_has_search(items, QStringLiteral("رب"))); // inside a string entry
    QVERIFY(!course_has_search(items, QStringLiteral("الله "))); // exact text only
    // The last item has the number 5 as its query. It is not turned into the text "5", so it
    // matches no search.
    QVERIFY(!course_has_search(items, QStringLiteral("5")));
    QVERIFY(!course_has_search({}, QString()));
}

// Entries are compared place by place. For objects data and user_data count; the rows show that a
// changed text or an extra key does not.
void TestCourseLogic::change_test_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("differ");
    QTest::newRow("same") << R"([{"text": "a", "user_data": {"type": "search", "query": "q"}}])"
                          << R"([{"text": "a", "user_data": {"type": "search", "query": "q"}}])"
                          << false;
    QTest::newRow("other keys are not compared")
        << R"([{"text": "changed", "extra": 1, "user_data": {"type": "note"}}])"
        << R"([{"text": "a", "user_data": {"type": "note"}}])" << false;
    QTest::newRow("user_data differs") << R"([{"user_data": {"content": "x"}}])"
                                       << R"([{"user_data": {"content": "y"}}])" << true;
    QTest::newRow("data differs") << R"([{"data": {"a": 1}, "user_data": {}}])"
                                  << R"([{"user_data": {}}])" << true;
    // A missing user_data equals an empty one, so an entry does not count as changed just because
    // the empty object is spelled out.
    QTest::newRow("absent user_data is empty") << R"([{"text": "x"}])"
                                               << R"([{"user_data": {}}])" << false;
    QTest::newRow("count differs") << R"([{}, {}])"
                                   << R"([{}])" << true;
    // Both lists hold the same two entries. Moving one is still a change, since the first place of
    // one list is compared with the first place of the other.
    QTest::newRow("order differs")
        << R"([{"user_data": {"a": 1}}, {"user_data": {"b": 1}}])"
        << R"([{"user_data": {"b": 1}}, {"user_data": {"a": 1}}])" << true;
    QTest::newRow("same string entry") << R"(["x"])"
                                       << R"(["x"])" << false;
    // The string "{}" would read as an entry with no fields, like the object beside it, but a
    // different JSON type counts as a change.
    QTest::newRow("string became object") << R"([{"user_data": {}}])"
                                          << R"(["{}"])" << true;
}

void TestCourseLogic::change_test()
{
    QFETCH(QString, rows);
    QFETCH(QString, stored);
    QFETCH(bool, differ);
    QCOMPARE(course_entries_differ(QJsonDocument::fromJson(rows.toUtf8()).array(),
                                   QJsonDocument::fromJson(stored.toUtf8()).array()),
             differ);
}

// Runs the list model through loading, moving, inserting, relabelling and removing. The checks
// build on each other, since each step works on the rows the one before it left behind.
void TestCourseLogic::entry_model()
{
    CourseEntryModel model;
    // The tester listens to the model from here on and reports broken row signals or indexes as
    // test failures, so it has to exist before the first change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The string that is no entry and the object with an unknown key are there on purpose:
    // entries() has to return both unchanged, or saving a course would lose data.
    const QJsonArray stored{
        verse_range_item({2, 1, 2}), new_note_item(QStringLiteral("t")),
        QStringLiteral("not an entry"),
        json(
            R"({"text": "s", "unknown": {"kept": true}, "user_data": {"type": "search", "query": "q"}})")};
    model.set_entries(stored);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("Surah 2: Ayah 1-2"));
    QCOMPARE(model.data(model.index(1)).toString(), QString()); // notes show no text
    QCOMPARE(model.data(model.index(2)).toString(), QStringLiteral("not an entry"));
    QCOMPARE(model.data(model.index(3), CourseEntryModel::EntryRole).toJsonValue(), stored.at(3));
    QCOMPARE(model.entries(), stored);

    // The last argument is the row in front of which the moved row goes, counted before the move.
    // Afterwards the order is 3, 0, 1, 2 in terms of the stored list.
    QVERIFY(model.moveRow({}, 3, {}, 0));
    // "In front of row 1" is where row 0 already stands, so the move is refused.
    QVERIFY(!model.moveRow({}, 0, {}, 1)); // onto itself
    // With four rows, 4 is the largest valid target and means the end; 5 lies outside.
    QVERIFY(!model.moveRow({}, 0, {}, 5));
    // Takes entry 3 from the top back to the end, which restores the stored order.
    QVERIFY(model.moveRow({}, 0, {}, 4)); // to the end
    QCOMPARE(model.entries(), stored);
    QVERIFY(model.moveRow({}, 2, {}, 0));
    QCOMPARE(model.entries(), (QJsonArray{stored.at(2), stored.at(0), stored.at(1), stored.at(3)}));

    // The displayed text is passed separately and need not come from the entry: this search shows
    // "shown".
    model.insert_entry(1, search_item(QStringLiteral("x")), QStringLiteral("shown"));
    QCOMPARE(model.display_text(1), QStringLiteral("shown"));
    QVERIFY(model.setData(model.index(1), QStringLiteral("Note: y"), Qt::DisplayRole));
    QCOMPARE(model.display_text(1), QStringLiteral("Note: y"));
    QVERIFY(model.removeRow(1));
    QVERIFY(!model.removeRow(9));
    QCOMPARE(model.rowCount(), 4);
    // Rows cannot be edited in place, and a drop cannot land on a row, only between rows or on the
    // empty area.
    QVERIFY(!model.flags(model.index(0)).testFlag(Qt::ItemIsEditable));
    QVERIFY(!model.flags(model.index(0)).testFlag(Qt::ItemIsDropEnabled));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

// Drag and drop goes through the model's MIME data, as a view would do it. The position given to
// dropMimeData() counts rows before the move, like the target of moveRow().
void TestCourseLogic::entry_model_drop_moves_rows()
{
    CourseEntryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QJsonArray stored{search_item(QStringLiteral("a")), search_item(QStringLiteral("b")),
                            search_item(QStringLiteral("c"))};
    model.set_entries(stored);
    // mimeData() hands over a new object that the caller owns, hence the unique_ptr.
    std::unique_ptr<QMimeData> drag(model.mimeData({model.index(0)}));
    // Dropped between the second and the third row.
    QVERIFY(model.canDropMimeData(drag.get(), Qt::MoveAction, 2, 0, {}));
    // The model moves the row itself and returns false. After true, a view would treat the move as
    // accepted and remove the dragged row as well. Here a, b, c becomes b, a, c.
    QVERIFY(!model.dropMimeData(drag.get(), Qt::MoveAction, 2, 0, {})); // nothing left to remove
    QCOMPARE(model.entries(), (QJsonArray{stored.at(1), stored.at(0), stored.at(2)}));
    // Dropped below the last row.
    drag.reset(model.mimeData({model.index(0)}));
    // Row and column -1 with no parent is how Qt reports a drop on the empty area. It means the
    // end of the list: b, a, c becomes a, c, b.
    model.dropMimeData(drag.get(), Qt::MoveAction, -1, -1, {});
    QCOMPARE(model.entries(), (QJsonArray{stored.at(0), stored.at(2), stored.at(1)}));
    // A drag from another list moves nothing here.
    CourseEntryModel other;
    // The other model holds equal entries, so the refusal has to depend on which model the drag
    // came from and not on its content.
    other.set_entries(stored);
    drag.reset(other.mimeData({other.index(0)}));
    model.dropMimeData(drag.get(), Qt::MoveAction, 0, 0, {});
    QCOMPARE(model.entries(), (QJsonArray{stored.at(0), stored.at(2), stored.at(1)}));
}

// The expected lists name what is unsaved, in the fixed order title, list, notes. Notes are paired
// by identity, so a changed text is counted as a note and does not make the list itself count as
// changed.
void TestCourseLogic::unsaved_parts_data()
{
    QTest::addColumn<bool>("title_changed");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("parts");

    const QString two_notes
        = R"([{"type": "note", "user_data": {"type": "note", "note_id": "a", "content": "1"}},
              {"type": "note", "user_data": {"type": "note", "note_id": "b", "content": "2"}}])";
    QTest::newRow("nothing") << false << two_notes << two_notes << QStringList();
    QTest::newRow("title only") << true << two_notes << two_notes << QStringList{"title"};
    // Only note "a" has a new text, which gives the singular "1 note". The next row changes both
    // and expects the plural "2 notes".
    QTest::newRow("one note's text")
        << true
        << R"([{"type": "note", "user_data": {"type": "note", "note_id": "a", "content": "x"}},
               {"type": "note", "user_data": {"type": "note", "note_id": "b", "content": "2"}}])"
        << two_notes << QStringList{"title", "1 note"};
    QTest::newRow("two notes' text")
        << false
        << R"([{"type": "note", "user_data": {"type": "note", "note_id": "a", "content": "x"}},
               {"type": "note", "user_data": {"type": "note", "note_id": "b", "content": "y"}}])"
        << two_notes << QStringList{"2 notes"};
    // Each note still has its own text under its id, so none counts as changed; what differs is
    // the order, reported as "list". Pairing notes by position would wrongly give "2 notes".
    QTest::newRow("two notes swapped")
        << false
        << R"([{"type": "note", "user_data": {"type": "note", "note_id": "b", "content": "2"}},
               {"type": "note", "user_data": {"type": "note", "note_id": "a", "content": "1"}}])"
        << two_notes << QStringList{"list"};
    QTest::newRow("entry added") << false << R"([{"user_data": {"type": "search", "query": "q"}}])"
                                 << "[]" << QStringList{"list"};
    // These notes have no id and are paired through their equal timestamp "t". The new text counts
    // as one note, and the new verse start makes the list count as changed.
    QTest::newRow("verse changed, older notes without ids")
        << true << R"([{"user_data": {"surah": 1, "start": 2}},
               {"type": "note", "user_data": {"type": "note", "timestamp": "t", "content": "new"}}])"
        << R"([{"user_data": {"surah": 1, "start": 1}},
               {"type": "note", "user_data": {"type": "note", "timestamp": "t", "content": "old"}}])"
        << QStringList{"title", "list", "1 note"};
}

void TestCourseLogic::unsaved_parts()
{
    QFETCH(bool, title_changed);
    QFETCH(QString, rows);
    QFETCH(QString, stored);
    QFETCH(QStringList, parts);
    QCOMPARE(course_unsaved_parts(title_changed, QJsonDocument::fromJson(rows.toUtf8()).array(),
                                  QJsonDocument::fromJson(stored.toUtf8()).array()),
             parts);
}

// An identity becomes part of a recovery file's name, so it may hold only what fits there. A
// suitable note_id is used as it is; otherwise the identity is a letter and a hash.
void TestCourseLogic::note_identities_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("identity"); // "t…"/"h…": a hash, checked by its first letter

    QTest::newRow("note id")
        << R"({"type": "note", "user_data": {"note_id": "4f-9A", "timestamp": "t"}})"
        << "4f-9A";
    // Without a note_id the timestamp has to tell notes apart. It has spaces and colons, so its
    // hash is used behind a "t".
    QTest::newRow("older note: its timestamp")
        << R"({"type": "note", "user_data": {"timestamp": "Mon Jan 1 10:00:00 2024"}})"
        << "t";
    QTest::newRow("id unfit for a file name")
        << R"({"type": "note", "user_data": {"note_id": "../x"}})"
        << "h";
    // With no type the entry reads as "ayah", so its note_id is ignored and the identity is empty.
    QTest::newRow("not a note") << R"({"user_data": {"note_id": "a"}})"
                                << "";
}

void TestCourseLogic::note_identities()
{
    QFETCH(QString, entry);
    QFETCH(QString, identity);
    const QString found = note_identity(QJsonDocument::fromJson(entry.toUtf8()).object());
    // A single expected letter means "check the form only". The empty identity has size 0 and an
    // id such as "4f-9A" more than 1, so both are compared exactly below.
    if (identity.size() == 1) {
        // 17 characters are the marking letter and 16 of the hash.
        QVERIFY2(found.startsWith(identity) && found.size() == 17, qPrintable(found));
        QVERIFY(!found.contains(QLatin1Char('/')));
    } else {
        QCOMPARE(found, identity);
    }
}

void TestCourseLogic::recovery_file_round_trip()
{
    // Two older notes with different timestamps, and the same stamp in another course: three
    // files that never meet.
    const QJsonObject first
        = QJsonDocument::fromJson(
              R"({"type": "note", "user_data": {"timestamp": "Mon Jan 1 10:00:00 2024"}})")
              .object();
    const QJsonObject second
        = QJsonDocument::fromJson(
              R"({"type": "note", "user_data": {"timestamp": "Mon Jan 1 10:00:01 2024"}})")
              .object();
    // The two stamps are one second apart, which is enough to keep the notes' files separate.
    QVERIFY(note_identity(first) != note_identity(second));
    QCOMPARE(recovery_file_name(7, QStringLiteral("abc")), QStringLiteral("note_7_abc.txt"));
    QCOMPARE(recovery_folder_of(QStringLiteral("/data")), QStringLiteral("/data/recovery"));

    QTemporaryDir folder;
    // Month, day, hour, minute and second are single digits, so the expected text also shows that
    // they are padded with a zero.
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 4));
    QCOMPARE(auto_save_text(when, QStringLiteral("سطر\nsecond")),
             QStringLiteral("# Auto-saved at 2024-03-07 09:05:04\nسطر\nsecond"));
    const QString path = folder.filePath(recovery_file_name(1, note_identity(first)));
    // The result is true on failure, so the negation checks that the file was written.
    QVERIFY(!write_recovery_file(path, auto_save_text(when, QStringLiteral("سطر\nsecond"))));
    // Reading undoes auto_save_text(): the time comes from the header line, and the text returned
    // no longer has that line. A text with its own line break checks that only the first line is
    // taken off.
    const std::optional<RecoveredNote> read
        = read_recovery_file(folder.path(), 1, note_identity(first));
    QVERIFY(read);
    QCOMPARE(read->path, QFileInfo(path).absoluteFilePath());
    QCOMPARE(read->saved_at, QStringLiteral("2024-03-07 09:05:04"));
    QCOMPARE(read->text, QStringLiteral("سطر\nsecond"));
    // Both parts of the name count: the same note under course 2 finds nothing, and neither does
    // another note under course 1.
    QVERIFY(!read_recovery_file(folder.path(), 2, note_identity(first)));
    QVERIFY(!read_recovery_file(folder.path(), 1, note_identity(second)));
}

// Files beyond the age limit are removed whichever course they belong to, but only those named
// like recovery files. The rows at 29 and 31 days put the limit between the two.
void TestCourseLogic::old_recovery_files_are_removed()
{
    QTemporaryDir folder;
    // The same moment is used to set the files' ages and to judge them, so the time the test takes
    // has no influence.
    const QDateTime now = QDateTime::currentDateTime();
    // Creates a file and sets its modification time back. A failed QVERIFY in here leaves just the
    // lambda, but the test is still marked as failed.
    const auto write = [&](const QString &name, qint64 age_seconds) {
        const QString path = folder.filePath(name);
        FixtureCorpus::write(path, name);
        // setFileTime() works on an open file, so the file is opened again after write() has
        // filled it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(now.addSecs(-age_seconds), QFileDevice::FileModificationTime));
    };
    const qint64 day = 24 * 3600;
    write(QStringLiteral("note_1_a.txt"), 31 * day);
    write(QStringLiteral("note_1_b.txt"), 29 * day);
    write(QStringLiteral("note_2_a.txt"), 400 * day);
    write(QStringLiteral("other.txt"), 400 * day); // not ours
    // The return value is the number of files removed: the one of 31 days and the one of 400 days
    // with a matching name.
    QCOMPARE(remove_old_recovery_files(folder.path(), now), 2);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("note_1_b.txt"), QStringLiteral("other.txt")}));
    // A folder that does not exist is no error; there is nothing to remove.
    QCOMPARE(remove_old_recovery_files(folder.filePath(QStringLiteral("missing")), now), 0);
}

// Previews take their verses from the engine, one line for each with the surah's name and the
// verse number, and no line break after the last.
void TestCourseLogic::pane_previews()
{
    QCOMPARE(verse_range_preview({1, 1, 2}, *m_engine),
             QStringLiteral("بِسْمِ ٱللَّهِ (الفاتحة 1)\nٱلْحَمْدُ لِلَّهِ (الفاتحة 2)"));
    QCOMPARE(verse_range_preview({2, 2, 9}, *m_engine), QStringLiteral("ذَٰلِكَ ٱلْكِتَٰبُ (البقرة 2)"));
    // Only verses the text holds: no empty rows past the end, however far the range runs.
    QCOMPARE(verse_range_preview({2, 2, 1000000000}, *m_engine),
             QStringLiteral("ذَٰلِكَ ٱلْكِتَٰبُ (البقرة 2)"));
    // Surah 2 of the fixture ends at verse 2, so a range from 3 on has nothing to show. The next
    // line has the same empty result for a surah the fixture lacks.
    QCOMPARE(verse_range_preview({2, 3, 4}, *m_engine), QString());
    QCOMPARE(verse_range_preview({7, 1, 1}, *m_engine), QString());
    // Results without their highlighting markup.
    QCOMPARE(search_preview(QStringLiteral("الله"), *m_engine),
             QStringLiteral("بِسْمِ ٱللَّهِ (الفاتحة 1)"));
    QCOMPARE(search_preview(QStringLiteral("زيتون"), *m_engine), QString());

    // With a translation, its text under each verse it holds.
    QCOMPARE(verse_range_preview({1, 1, 2}, *m_engine, &*m_translation),
             QStringLiteral("بِسْمِ ٱللَّهِ (الفاتحة 1)\nIn the name (of Allah)\n"
                            "ٱلْحَمْدُ لِلَّهِ (الفاتحة 2)\nPraise"));
    // The range is cut to the two verses the text has. The translation has no 2:2, so that verse
    // stands without a second line and leaves no gap.
    QCOMPARE(verse_range_preview({2, 1, 5}, *m_engine, &*m_translation),
             QStringLiteral("الٓمٓ (البقرة 1)\nAlif Lam Mim\nذَٰلِكَ ٱلْكِتَٰبُ (البقرة 2)"));
    QCOMPARE(search_preview(QStringLiteral("الله"), *m_engine, &*m_translation),
             QStringLiteral("بِسْمِ ٱللَّهِ (الفاتحة 1)\nIn the name (of Allah)"));
}

// Compares a whole exported course with the exact expected text, then the written file with the
// same text as bytes.
void TestCourseLogic::export_text_byte_for_byte()
{
    // Besides the normal kinds the list has an unknown kind, a string, a search without results
    // and a range outside the text. The last item has content but no type, and it is exported as a
    // note, "● no kind", although a missing type elsewhere reads as "ayah".
    const QJsonArray items{
        json(
            R"({"type": "note", "user_data": {"type": "note", "content": "  first line (1)  \n\n   third  "}})"),
        verse_range_item({2, 2, 2}),
        verse_range_item({1, 1, 2}),
        search_item(QStringLiteral("الله")),
        json(R"({"user_data": {"type": "video"}})"),
        QStringLiteral("no entry at all"),
        search_item(QStringLiteral("زيتون")),
        verse_range_item({9, 1, 3}),
        json(R"({"user_data": {"content": "no kind"}})"),
    };
    const QString rule(72, QLatin1Char('='));
    // Each bracket gets a space on both sides, so "line (1)" becomes "line  ( 1 ) " with two
    // spaces in front. The note is trimmed line by line, and lines after the first are indented by
    // two spaces, also the empty one.
    const QString expected
        = QStringLiteral("درس: دورة  ( أ ) \n"
                         "● first line  ( 1 ) \n"
                         "  \n"
                         "  third\n"
                         "\n"
                         "★ ﴿ذَٰلِكَ ٱلْكِتَٰبُ  ( 2 ) •  ﴾  ( البقرة آية 2 ) \n"
                         "\n"
                         "★ ﴿بِسْمِ ٱللَّهِ  ( 1 ) •  ٱلْحَمْدُ لِلَّهِ  ( 2 ) •  ﴾  ( الفاتحة الآيات 1-2 ) \n"
                         "\n")
        + rule + QStringLiteral("\nبحث عن : الله\n") + rule
        + QStringLiteral("\n\nبِسْمِ ٱللَّهِ  ( الفاتحة آية 1 ) \n"
                         "\n"
                         "\n" // the unknown kind gives no line, but its separator
                         "\n")
        + rule + QStringLiteral("\nبحث عن : زيتون\n") + rule
        + QStringLiteral("\n"
                         "\n"
                         "\n" // a range outside the text gives no line either
                         "\n"
                         "● no kind");
    // Export has two stages: course_text_lines() builds the lines from the entries, and
    // course_text() joins them. There is no line break after the last line.
    const QString text
        = course_text(course_text_lines(QStringLiteral("دورة (أ)"), items, *m_engine));
    QCOMPARE(text, expected);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("course.txt"));
    // write_course_text() returns an error text on failure, so an empty optional means success.
    QCOMPARE(write_course_text(path, text), std::nullopt);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected.toUtf8()); // UTF-8 without byte-order mark
}

void TestCourseLogic::export_text_with_translation_byte_for_byte()
{
    // The first literal uses R"j( because its content has a bracket followed by a quote, )", which
    // would end a plain R"( literal too early.
    const QJsonArray items{
        json(R"j({"type": "note", "user_data": {"type": "note", "content": "see (x)"}})j"),
        verse_range_item({1, 1, 2}),
        verse_range_item({2, 2, 2}),
        search_item(QStringLiteral("الله")),
        verse_range_item({2, 1, 5}),
    };
    const QString rule(72, QLatin1Char('='));
    // The Arabic lines and the notes as without a translation; the translation lines as the
    // translation has them, brackets unspaced.
    const QString expected
        = QStringLiteral("درس: دورة\n"
                         "● see  ( x ) \n"
                         "\n"
                         "★ ﴿بِسْمِ ٱللَّهِ  ( 1 ) •  ٱلْحَمْدُ لِلَّهِ  ( 2 ) •  ﴾  ( الفاتحة الآيات 1-2 ) \n"
                         "In the name (of Allah) (1) Praise (2)\n"
                         "\n"
                         "★ ﴿ذَٰلِكَ ٱلْكِتَٰبُ  ( 2 ) •  ﴾  ( البقرة آية 2 ) \n" // 2:2 not held
                         "\n")
        + rule + QStringLiteral("\nبحث عن : الله\n") + rule
        + QStringLiteral("\n\nبِسْمِ ٱللَّهِ  ( الفاتحة آية 1 ) \n"
                         "In the name (of Allah)\n"
                         "\n"
                         "\n"
                         "★ ﴿الٓمٓ  ( 1 ) •  ذَٰلِكَ ٱلْكِتَٰبُ  ( 2 ) •  ﴾  ( البقرة الآيات 1-5 ) \n"
                         "Alif Lam Mim (1)");
    // A range puts its translations on one line, each followed by its verse number, while a search
    // result gets its own line without a number. The last range keeps its stored "1-5" in the
    // heading although the text ends at 2, and its translation line holds verse 1 alone.
    QCOMPARE(
        course_text(course_text_lines(QStringLiteral("دورة"), items, *m_engine, &*m_translation)),
        expected);
}

void TestCourseLogic::export_of_empty_course_and_markup_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("span") << QStringLiteral("a <span style=\"x\">b</span> c")
                          << QStringLiteral("a b c");
    // Markup runs from a "<" to the nearest ">". Here "<a<b>" is removed as one piece and "c>"
    // stays, since a ">" with no "<" before it is ordinary text.
    QTest::newRow("shortest run") << QStringLiteral("<a<b>c>") << QStringLiteral("c>");
    // The line break between "<" and ">" keeps this from being markup, so signs in separate lines
    // do not swallow the text between them.
    QTest::newRow("not across lines") << QStringLiteral("a<b\nc>d") << QStringLiteral("a<b\nc>d");
    QTest::newRow("unclosed") << QStringLiteral("a<b") << QStringLiteral("a<b");
    QTest::newRow("plain") << QStringLiteral("نص") << QStringLiteral("نص");
}

void TestCourseLogic::export_of_empty_course_and_markup()
{
    QFETCH(QString, input);
    QFETCH(QString, stripped);
    QCOMPARE(strip_markup(input), stripped);
    // A course without entries is its title line alone, with no separator and no line break at the
    // end. This check and the next do not use the row's data and run again for each row.
    QCOMPARE(course_text(course_text_lines(QStringLiteral("t"), {}, *m_engine)),
             QStringLiteral("درس: t"));
    // An empty note still gives its line: the bullet and the space after it.
    QCOMPARE(course_text(course_text_lines(
                 QStringLiteral("t"), {json(R"({"user_data": {"type": "note", "content": ""}})")},
                 *m_engine)),
             QStringLiteral("درس: t\n● "));
}

// Shows that an export that breaks off part way leaves the earlier file whole and puts no second
// file beside it.
void TestCourseLogic::failed_export_keeps_existing_file()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("course.txt"));
    QCOMPARE(write_course_text(path, QStringLiteral("old text")), std::nullopt);

    // A file size limit makes the write fail part way, also for the superuser.
    rlimit before{};
    // The old limit is read first, since it has to be restored after the write.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the code under test can handle.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowers just the soft limit; with the hard limit untouched, the process may raise it again
    // without special rights. The 5000 characters below are far beyond 16 bytes.
    small.rlim_cur = 16;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::optional<QString> error = write_course_text(path, QString(5000, QLatin1Char('x')));
    // The limit and the handler are restored before the first check on the result. A failing
    // QVERIFY returns from the function at once and would otherwise leave the small limit in force
    // for the rest of the run.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);

    QVERIFY(error);
    QVERIFY(!error->isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old text"));
    // Whatever the write used on the way must be gone as well: the folder holds the one file it
    // had before.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("course.txt")});

    // A missing folder is not created; the call reports an error.
    QVERIFY(
        write_course_text(folder.filePath(QStringLiteral("missing/x.txt")), QStringLiteral("x")));
}

// The GUI-less main starts a core application, which is enough because no test here opens a
// window. The .moc include after it is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestCourseLogic)
#include "test_course_logic.moc"
