/*
 * Checks how SearchEngine loads the three text files and answers lookups, listings and context
 * requests from them. The generated files contain irregular lines, and many expected values follow
 * from those lines, so a change to a generator can affect several tests. initTestCase() sets up
 * one fixture and engine for the tests that only query, while tests that remove or overwrite a
 * file build their own fixture. A slot whose name ends in _data supplies the rows for the slot
 * named without that ending.
 */
#include "fixture_corpus.h"
#include "models/corpus_error.h"
#include "models/search_engine.h"

#include <QtTest>

namespace {

// Surah 1 has 7 verses; surah 2 has 30 in the Uthmani file (2:30 missing from the simplified
// file); the simplified file also holds 2:31, which no listing may show.
QString uthmani_lines()
{
    QString s = QStringLiteral("# a comment line\n");
    // One arg() call fills both %1 places, so each text names its own ayah.
    for (int a = 1; a <= 7; ++a)
        s += QStringLiteral("1|%1|u1-%1\n").arg(a);
    // The blanks around the numbers must not hide these verses: line_rules() reads 2:7 back as
    // "u2-7".
    for (int a = 1; a <= 30; ++a)
        s += QStringLiteral(" 2 | %1 |u2-%1\n").arg(a);
    s += QStringLiteral("2|5|first|second|third\n"); // five fields: text keeps its bars
    // An ayah that is no number, and a line with only two fields. Neither may add a verse, and
    // surah 3 must not enter the range that lookups() checks.
    s += QStringLiteral("2|x|not a verse\n3|4\n");
    return s;
}

QString simplified_lines()
{
    QString s;
    for (int a = 1; a <= 7; ++a)
        s += QStringLiteral("1|%1|s1-%1\n").arg(a);
    for (int a = 1; a <= 29; ++a)
        s += QStringLiteral("2|%1|s2-%1\n").arg(a);
    s += QStringLiteral("2|31|beyond\n2|3|s2-3 again\n");
    return s;
}

// The caller owns the result. The blanks around the first chapter name must be gone after loading,
// as line_rules() checks.
FixtureCorpus *make_fixture()
{
    return new FixtureCorpus(QStringLiteral(" الفاتحة \nالبقرة\n"), uthmani_lines(), simplified_lines());
}

} // namespace

class TestCorpus : public QObject
{
    Q_OBJECT
    QScopedPointer<FixtureCorpus> m_fixture;
    // Declared after the fixture, so it is destroyed first, while the files still exist.
    QScopedPointer<SearchEngine> m_engine;

private slots:
    // Qt Test runs this once, before the test slots.
    void initTestCase()
    {
        m_fixture.reset(make_fixture());
        m_engine.reset(new SearchEngine(ResourceLayout::development_at(m_fixture->root())));
    }

    void line_rules()
    {
        const SearchEngine &e = *m_engine;
        QCOMPARE(e.get_verse(2, 5, QStringLiteral("uthmani")).value(), QStringLiteral("first|second|third"));
        QCOMPARE(e.get_verse(2, 3).value(), QStringLiteral("s2-3 again")); // the later line wins
        QCOMPARE(e.get_verse(2, 7, QStringLiteral("uthmani")).value(), QStringLiteral("u2-7"));
        QVERIFY(!e.get_verse(3, 4, QStringLiteral("uthmani")).has_value());
        QVERIFY(!e.get_verse(9, 9).has_value());
        // Only exactly "uthmani" selects the Uthmani text.
        QCOMPARE(e.get_verse(1, 1, QStringLiteral("Uthmani")).value(), QStringLiteral("s1-1"));
        QCOMPARE(e.get_chapters_names(), (QStringList{QStringLiteral("الفاتحة"), QStringLiteral("البقرة")}));
    }

    void lookups()
    {
        const SearchEngine &e = *m_engine;
        QCOMPARE(e.get_chapter_name(2), QStringLiteral("البقرة"));
        // Chapter numbers start at 1 and the fixture has two names, so 0 and 3 lie just outside.
        QCOMPARE(e.get_chapter_name(0), QStringLiteral("Unknown Chapter"));
        QCOMPARE(e.get_chapter_name(3), QStringLiteral("Unknown Chapter"));
        // The count follows the Uthmani file: the simplified file's 2:31 does not raise it, nor
        // does its lack of 2:30 lower it.
        QCOMPARE(e.get_verse_count(2), 30);
        QCOMPARE(e.get_verse_count(115), 0);
        QCOMPARE(e.get_surah_range(), std::make_pair(1, 2));
    }

    void validate_reference_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah"); // 0: none given
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");
        // The upper bound in the message is the number of surahs in the loaded text, here 2.
        QTest::newRow("surah 0") << 0 << 0 << false << QStringLiteral("Invalid surah number. Must be between 1-2");
        QTest::newRow("surah 3") << 3 << 1 << false << QStringLiteral("Invalid surah number. Must be between 1-2");
        QTest::newRow("ayah 8 of 7") << 1 << 8 << false << QStringLiteral("Invalid ayah for surah 1. Must be 1-7");
        // An ayah below the range has to be tested with -1, since 0 selects the call without an
        // ayah.
        QTest::newRow("ayah -1") << 1 << -1 << false << QStringLiteral("Invalid ayah for surah 1. Must be 1-7");
        QTest::newRow("surah only") << 2 << 0 << true << QString();
        QTest::newRow("last ayah") << 2 << 30 << true << QString();
    }

    void validate_reference()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        const auto [valid, message] = ayah == 0 ? m_engine->validate_reference(surah)
                                                : m_engine->validate_reference(surah, ayah);
        // QTEST compares with the named column of the current data row.
        QTEST(valid, "valid");
        QTEST(message, "message");
    }

    void listings()
    {
        const SearchEngine &e = *m_engine;
        const VerseResults surah2 = e.search_by_surah(2);
        QCOMPARE(surah2.size(), 30);
        QCOMPARE(surah2.last().ayah, 30);
        QCOMPARE(surah2.last().text_simplified, QString()); // missing from the simplified file
        QCOMPARE(surah2.last().text_uthmani, QStringLiteral("u2-30"));
        QCOMPARE(surah2.first().chapter, QStringLiteral("البقرة"));
        QVERIFY(e.search_by_surah(115).isEmpty());

        const VerseResults one = e.search_by_surah_ayah(2, 5);
        QCOMPARE(one.size(), 1);
        QCOMPARE(one.first().ayah, 5);
        QVERIFY(e.search_by_surah_ayah(2, 10, 5).isEmpty());
        // The end is not cut to the surah's 7 verses: 6 to 9 gives four rows, and the one for ayah
        // 8 has its number but no text.
        const VerseResults past = e.search_by_surah_ayah(1, 6, 9);
        QCOMPARE(past.size(), 4);
        QCOMPARE(past.at(2).text_uthmani, QString());
        QCOMPARE(past.at(2).ayah, 8);
    }

    void context_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("start of a short surah") << 1 << 1 << 1 << 7;
        // The window reaches 12 verses to each side and is cut to the surah: 20 - 12 = 8, and 20 +
        // 12 = 32 becomes 30.
        QTest::newRow("middle") << 2 << 20 << 8 << 30;
        QTest::newRow("end") << 2 << 30 << 18 << 30;
        // With first 0 and last -1 the expected size is -1 - 0 + 1 = 0, so an invalid reference
        // must give an empty list.
        QTest::newRow("invalid") << 2 << 31 << 0 << -1;
        QTest::newRow("invalid surah") << 0 << 1 << 0 << -1;
    }

    void context()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(int, first);
        QFETCH(int, last);
        const VerseResults rows = m_engine->get_ayah_with_context(surah, ayah);
        QCOMPARE(rows.size(), last - first + 1);
        for (const VerseResult &row : rows) {
            const bool marked = row.text_uthmani.startsWith(SearchEngine::context_span_open());
            QCOMPARE(marked, row.ayah == ayah);
            // Holds for 2:30 as well, which has no simplified text: the requested verse gets its
            // span even around an empty string.
            QCOMPARE(row.text_simplified.startsWith(SearchEngine::context_span_open()), row.ayah == ayah);
        }
        // first() and last() need a list that is not empty.
        if (!rows.isEmpty()) {
            QCOMPARE(rows.first().ayah, first);
            QCOMPARE(rows.last().ayah, last);
        }
        // This also shows that the marker is not empty. With an empty one, startsWith() above
        // would be true for each row.
        QVERIFY(SearchEngine::context_span_open().contains(
            QLatin1String("background: #F7E7A0; color: #000000; padding: 5px; border-radius: 5px;")));
    }

    void load_failures_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::newRow("chapters") << QStringLiteral("chapters.txt") << QStringLiteral("Could not load chapters: ");
        QTest::newRow("uthmani") << QStringLiteral("uthmani.txt")
                                 << QStringLiteral("Could not load quran_text/uthmani.txt: ");
        QTest::newRow("simplified") << QStringLiteral("simplified.txt")
                                    << QStringLiteral("Could not load quran_text/simplified.txt: ");
    }

    void load_failures()
    {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        // A fixture of its own, since removing a file from the shared one would affect other
        // tests.
        QScopedPointer<FixtureCorpus> fixture(make_fixture());
        QVERIFY(QFile::remove(fixture->text_dir() + QLatin1Char('/') + missing));
        try {
            SearchEngine engine(ResourceLayout::development_at(fixture->root()));
            // Reached only if the constructor returns without throwing; QFAIL then leaves the
            // function.
            QFAIL("loading a corpus with a missing file must fail");
        } catch (const CorpusError &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
            QVERIFY(e.message().size() > message.size()); // the underlying reason follows
        }
    }

    void invalid_utf8_fails_the_load()
    {
        QScopedPointer<FixtureCorpus> fixture(make_fixture());
        QFile file(fixture->text_dir() + QStringLiteral("/uthmani.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes FF and FE cannot occur in valid UTF-8. The blank after \xfe ends the escape; a
        // "b" directly behind it would be read as another hex digit.
        file.write("1|1|\xff\xfe broken\n");
        // Closing writes out buffered data, so the engine reads the broken line.
        file.close();
        QVERIFY_EXCEPTION_THROWN(SearchEngine(ResourceLayout::development_at(fixture->root())), CorpusError);
    }

    void resource_rule_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // In the development layout names are relative to /t/models, so "../" leads back to /t.
        QTest::newRow("dev, parent name") << false << QStringLiteral("../resources/quran_text/x.txt")
                                          << QStringLiteral("/t/resources/quran_text/x.txt");
        QTest::newRow("dev, plain name") << false << QStringLiteral("quran_words.cache")
                                         << QStringLiteral("/t/models/quran_words.cache");
        // In the installed layout plain names lie directly in /t, yet a name with "../" still
        // resolves below /t and not beside it.
        QTest::newRow("installed, parent name") << true << QStringLiteral("../resources/quran_text/x.txt")
                                                << QStringLiteral("/t/resources/quran_text/x.txt");
        QTest::newRow("installed, plain name") << true << QStringLiteral("quran_words.cache")
                                               << QStringLiteral("/t/quran_words.cache");
    }

    void resource_rule()
    {
        QFETCH(bool, installed);
        QFETCH(QString, name);
        const ResourceLayout layout = installed ? ResourceLayout::installed_at(QStringLiteral("/t"))
                                                : ResourceLayout::development_at(QStringLiteral("/t"));
        QTEST(layout.resolve(name), "expected");
    }

    void installed_layout_loads()
    {
        // The fixture is a development tree, but its text folder is also where the installed
        // layout looks, so surah 1 loads with its 7 verses.
        QScopedPointer<FixtureCorpus> fixture(make_fixture());
        const SearchEngine engine(ResourceLayout::installed_at(fixture->root()));
        QCOMPARE(engine.get_verse_count(1), 7);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCorpus)
#include "test_corpus.moc"
