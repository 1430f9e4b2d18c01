// The engine against the plain step-by-step algorithms, on the shipped text: normalization of
// every verse, text search with its counts and highlighting in both scripts, and listings with
// permanent highlight words.
#include "models/highlighter.h"
#include "reference_engine.h"

#include <QtTest>

namespace {

// The engine's rows carry marks of no theme; the reference marks them in a theme.
VerseResults drawn(VerseResults rows, bool dark)
{
    // The rows come in by value, so the caller's list keeps its neutral marks. Both script columns
    // are drawn, because same_rows later compares them character by character with themed
    // reference text.
    for (VerseResult &row : rows) {
        row.text_simplified = Highlighter::in_theme(row.text_simplified, dark);
        row.text_uthmani = Highlighter::in_theme(row.text_uthmani, dark);
    }
    return rows;
}

// NURVELO_TREE_ROOT must expand to a string literal: it is joined to the path by literal
// concatenation at compile time.
const QString kTextFolder = QStringLiteral(NURVELO_TREE_ROOT "/resources/quran_text");

// Stops at the first mismatch. The difference text is written only when the result is false; on
// true it keeps whatever the caller put there.
bool same_rows(const VerseResults &a, const VerseResults &b, QString &difference)
{
    // The sizes are compared first because the loop below runs over a and indexes b with the same
    // i.
    if (a.size() != b.size()) {
        difference = QStringLiteral("%1 rows against %2").arg(a.size()).arg(b.size());
        return false;
    }
    for (int i = 0; i < a.size(); ++i) {
        const VerseResult &x = a.at(i);
        const VerseResult &y = b.at(i);
        // Order counts: the same verses listed in another order differ at the first shifted row.
        if (x.surah != y.surah || x.ayah != y.ayah || x.text_simplified != y.text_simplified
            || x.text_uthmani != y.text_uthmani || x.chapter != y.chapter
            || x.is_pinned != y.is_pinned) {
            // The four texts go in through one multi-argument arg() call, which fills %4 to %7 in
            // a single pass, so a percent sign with a digit inside a verse is not taken for a
            // place marker. Surah and ayah come from a, and chapter and pin are compared but not
            // printed.
            difference
                = QStringLiteral("row %1 (%2:%3): %4 | %5 against %6 | %7")
                      .arg(i)
                      .arg(x.surah)
                      .arg(x.ayah)
                      .arg(x.text_simplified, x.text_uthmani, y.text_simplified, y.text_uthmani);
            return false;
        }
    }
    return true;
}

} // namespace

// Both sides are built once in initTestCase and then only read: the engine under test and a
// reference corpus that answers the same questions. A test fails where the two answers differ, so
// apart from the verse count no expected result is written down here.
class TestEngineEquality : public QObject
{
    Q_OBJECT
    QScopedPointer<SearchEngine> m_engine;
    // Serves as the source of verses to loop over as well as the reference for searches, so an
    // incomplete corpus would shrink the tests themselves.
    QScopedPointer<reference::Corpus> m_corpus;

private slots:
    void initTestCase()
    {
        m_engine.reset(
            new SearchEngine(ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT))));
        m_corpus.reset(new reference::Corpus(kTextFolder));
        // Guards the loops over the corpus, which would pass without checking anything if the list
        // were empty. A failure in initTestCase keeps Qt Test from running the other tests.
        QCOMPARE(m_corpus->simplified.size(), 6236);
    }

    void normalization_of_every_verse()
    {
        // Four comparisons for each verse: two scripts, each with and without hamza preserved.
        for (const reference::Corpus::Verse &verse : qAsConst(m_corpus->simplified)) {
            const QString uthmani = m_corpus->uthmani.value({verse.surah, verse.ayah});
            for (const QString &text : {verse.text, uthmani}) {
                for (const bool preserve_hamza : {false, true}) {
                    QCOMPARE(SearchEngine::_normalize_text(text, preserve_hamza),
                             reference::normalize_text(text, preserve_hamza));
                }
            }
        }
    }

    // Texts the shipped corpus does not hold: ligatures that expand to several letters
    // (several in a row, at either end), presentation forms, characters beyond U+FFFF and lone
    // surrogates, blanks of every kind, marks without a letter, control characters.
    void odd_texts_data()
    {
        QTest::addColumn<QString>("text");
        // U+FDF2 is one character that compatibility decomposition turns into four letters, so
        // positions in the normalized text run ahead of those in the displayed text. Highlighting
        // has to map them back.
        const QString ligature(QChar(0xFDF2));
        QTest::newRow("ligatures in a row")
            << ligature + ligature + ligature + QStringLiteral(" الله");
        QTest::newRow("ligature at the end") << QStringLiteral("قال ") + ligature;
        // U+00BD expands to a digit, a fraction slash and a digit. U+FDFA and U+FDFB expand to
        // whole phrases with blanks in them, so one displayed character yields several normalized
        // words.
        QTest::newRow("fraction and ligatures") << QStringLiteral("\u00BD\uFDFA \uFDFB لله");
        QTest::newRow("presentation forms") << QStringLiteral("\uFEDF\uFEE0\uFEEA \uFE8D\uFEDF");
        QTest::newRow("beyond U+FFFF") << QStringLiteral("ا😀ل 😀 ل") + QString(QChar(0xD800))
                + QStringLiteral("ه ") + QString(QChar(0xDC00));
        QTest::newRow("blanks of every kind")
            << QStringLiteral(" ال\tله\u00A0 \u2003ا\nل  ل\u3000");
        QTest::newRow("pause marks and lone marks") << QStringLiteral("لا ۛ  ۛ ريب \u064E \u0670ن");
        // U+FE70 decomposes to a blank followed by the mark U+064B, so a blank can appear in the
        // middle of what was one word.
        QTest::newRow("fathatan isolated form") << QStringLiteral("ل\uFE70 ل \uFE70ا");
        QTest::newRow("control characters")
            << QStringLiteral("ا\x01ل\x7f") + QChar(0) + QStringLiteral("ه");
    }

    void odd_texts()
    {
        QFETCH(QString, text);
        for (const bool preserve_hamza : {false, true})
            QCOMPARE(SearchEngine::_normalize_text(text, preserve_hamza),
                     reference::normalize_text(text, preserve_hamza));
        // Each text meets each query: plain substrings, word patterns with # and %, a preserved
        // hamza, and two that leave no letters to look for, the lone mark U+064E and the bare #.
        const char *queries[] = {"ا",  "ل",   "لله", "الله", "ل ل",    "ه ",     "#ل", "ل%",
                                 "%ه", "@ل%", "😀",   "ريب",  "لا ريب", "\u064E", "#"};
        for (const char *query : queries) {
            const QString q = QString::fromUtf8(query);
            // The engine's two-argument call draws in the light theme, which is what false asks of
            // the reference.
            QCOMPARE(m_engine->highlight(text, q), reference::highlight(text, q, false));
        }
    }

    void text_search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("surah"); // 0: the whole text
        const char *queries[]
            = {"الله",      "#الله", "%ون",    "الرحمن%", "ا",    "قل هو", "لا ريب فيه",
               "فسيكفيكهم", "@أحد",  "@الرح%", "%الله%",  "ٱللَّهِ", "ل ل",   "بسم الله الرحمن الرحيم",
               "يا أيها",   "#%ين",  "ه",      "ى"};
        // The query's own bytes name the row, so a failure shows which query broke. The rows after
        // the loop reuse some queries and therefore carry descriptive names.
        for (const char *query : queries)
            QTest::newRow(query) << QString::fromUtf8(query) << false << 0;
        QTest::newRow("dark theme") << QStringLiteral("الله") << true << 0;
        QTest::newRow("dark theme, word pattern") << QStringLiteral("%ون") << true << 0;
        QTest::newRow("in surah 2") << QStringLiteral("الله") << false << 2;
        QTest::newRow("in surah 112, exact word") << QStringLiteral("#احد") << false << 112;
    }

    void text_search()
    {
        QFETCH(QString, query);
        QFETCH(bool, dark);
        QFETCH(int, surah);
        // Surah 0 is a marker of this table and is never passed to the engine; it selects the
        // whole-text call.
        SearchEngine::SearchResult found = surah == 0 ? m_engine->search_verses(query)
                                                      : m_engine->search_in_surah(query, surah);
        found.rows = drawn(found.rows, dark);
        // The reference has one search for both cases and takes the scope as a predicate. The dark
        // flag must be the one given to drawn() above, or each marked row would differ in colour.
        const SearchEngine::SearchResult expected
            = m_corpus->search(query, dark, [surah](const reference::Corpus::Verse &v) {
                  return surah == 0 || v.surah == surah;
              });
        QString difference;
        QVERIFY2(same_rows(found.rows, expected.rows, difference), qPrintable(difference));
        QCOMPARE(found.total, expected.total);
    }

    // Listings with permanent words: each word tested against the plain text, its marks laid on
    // top of the earlier words' marks.
    void listing_with_highlight_words()
    {
        // One plain substring, one exact word and one word beginning, so marks of different kinds
        // get layered on the same verse.
        const QStringList words{QStringLiteral("الله"), QStringLiteral("#الرحيم"),
                                QStringLiteral("رب%")};
        for (const int surah : {1, 2, 112}) {
            VerseResults expected;
            for (int ayah = 1; ayah <= m_engine->get_verse_count(surah); ++ayah) {
                VerseResult row;
                row.surah = surah;
                row.ayah = ayah;
                const QString plain = m_engine->get_verse(surah, ayah).value_or(QString());
                row.text_simplified = plain;
                row.text_uthmani = m_corpus->uthmani.value({surah, ayah});
                for (const QString &word : words) {
                    // The test reads the unmarked simplified text, not the row, so tags added for
                    // an earlier word cannot influence it. Its outcome decides for both scripts:
                    // the Uthmani text is not tested separately.
                    if (!reference::normalize_text(plain).contains(reference::normalize_text(word)))
                        continue;
                    // Each word is applied to the result of the previous one, so the order of the
                    // words list is part of the expected output.
                    row.text_simplified = reference::highlight(row.text_simplified, word, true);
                    row.text_uthmani = reference::highlight(row.text_uthmani, word, true);
                }
                // The chapter list counts from 0: surah 112 is entry 111.
                row.chapter = m_corpus->chapters.value(surah - 1);
                expected.append(row);
            }
            QString difference;
            // The theme is true here because the reference highlights above were made with true.
            QVERIFY2(same_rows(drawn(m_engine->search_by_surah(surah, words), true), expected,
                               difference),
                     qPrintable(difference));
        }
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include has to stay below the
// class, since it defines the meta-object of a class declared in this source file.
QTEST_GUILESS_MAIN(TestEngineEquality)
#include "test_engine_equality.moc"
