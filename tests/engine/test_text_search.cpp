/*
 * Checks searching, counting and highlighting on a corpus of seven short verses, small enough to
 * count hits by hand. One fixture and one engine are built at the start and shared by the tests,
 * which only read them. The slots ending in _data fill a table, and the slot of the same name
 * without that ending runs once per row of it. Search rows come back with theme-neutral marks and
 * pass through shown() before comparison, whereas highlight() returns themed text directly. The
 * expected numbers depend on the verses below, so changing a verse means recounting them.
 */
#include "fixture_corpus.h"
#include "models/highlighter.h"
#include "models/search_engine.h"

#include <QtTest>

namespace {

// The spans are compared as text, so they must match the highlighter's output exactly, down to the
// letter case of the colours.
const QString kRed = QStringLiteral("<span style=\"font-weight: bold; color: #ff0000;\">");
const QString kYellow = QStringLiteral("<span style=\"font-weight: bold; color: #FFFF00;\">");
const QString kEnd = QStringLiteral("</span>");

QString red(const QString &s)
{
    return kRed + s + kEnd;
}

// Rows carry marks of no theme; this is how the light theme draws them.
QString shown(const QString &marked)
{
    // No verse contains the Latin word "color", so finding it means the row already carries a
    // theme. The prefix makes the comparison fail with a message that says why.
    if (marked.contains(QStringLiteral("color")))
        return QStringLiteral("drawn in a theme already: ") + marked;
    return Highlighter::in_theme(marked, false);
}

// Several tests lean on details here: 2:2 stands before 2:1 to tell file order from verse order,
// 1:3 has three equal letters in a row for overlapping matches, and 1:4 has the same word with and
// without hamza.
const QString kSimplified = QStringLiteral(
    "1|1|بسم الله الرحمن الرحيم\n"
    "1|2|قل هو الله قل هو\n"
    "1|3|ببب الرب\n"
    "1|4|أحد احد\n"
    "2|2|الرحمن الرحيم الرب\n"
    "2|1|لم يلد\n"
    "2|3|ولم يولد\n");

// Here 2:1 comes before 2:2, unlike in the simplified text, so pairing the scripts by line
// position instead of by verse number would mix up two verses.
const QString kUthmani = QStringLiteral(
    "1|1|بِسْمِ ٱللَّهِ ٱلرَّحْمَـٰنِ ٱلرَّحِيمِ\n"
    "1|2|قُلْ هُوَ ٱللَّهُ قُلْ هُوَ\n"
    "1|3|ببب ٱلرَّبِّ\n"
    "1|4|أَحَدٌ احد\n"
    "2|1|لَمْ يَلِدْ\n"
    "2|2|ٱلرَّحْمَـٰنِ ٱلرَّحِيمِ ٱلرَّبُّ\n"
    "2|3|وَلَمْ يُولَدْ\n");

} // namespace

class TestTextSearch : public QObject
{
    Q_OBJECT
    QScopedPointer<FixtureCorpus> m_fixture;
    // Declared after m_fixture, hence destroyed before it: the engine goes away before the fixture
    // whose folder it was built on.
    QScopedPointer<SearchEngine> m_engine;

    // Keeps the order of the rows, so comparing the result checks the sequence as well as the set
    // of verses.
    QList<QPair<int, int>> refs(const VerseResults &rows)
    {
        QList<QPair<int, int>> out;
        for (const VerseResult &r : rows)
            out << qMakePair(r.surah, r.ayah);
        return out;
    }

private slots:
    void initTestCase()
    {
        // The arguments are chapters, Uthmani, simplified. All are strings, so swapping the two
        // scripts would still compile.
        m_fixture.reset(new FixtureCorpus(QStringLiteral("الأولى\nالثانية\n"), kUthmani, kSimplified));
        m_engine.reset(new SearchEngine(ResourceLayout::development_at(m_fixture->root())));
    }

    void counts_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("verses");
        // Qt Test wants the exact column type, which is why the totals below are wrapped in
        // qint64.
        QTest::addColumn<qint64>("total");
        QTest::newRow("substring twice, across a blank") << QStringLiteral("قل هو") << 1 << qint64(2);
        // After a hit the search resumes behind it: the three letters in 1:3 hold the pair at
        // positions 0 and 1, but only the first counts.
        QTest::newRow("non-overlapping") << QStringLiteral("بب") << 1 << qint64(1);
        // Two words in 1:1, one in 1:3 and three in 2:2 make 6 hits in 3 verses.
        QTest::newRow("starts_with counts words") << QStringLiteral("الر%") << 3 << qint64(6);
        QTest::newRow("ends_with") << QStringLiteral("%لد") << 2 << qint64(2);
        QTest::newRow("exact word") << QStringLiteral("#الرب") << 2 << qint64(2);
        // A percent sign at both ends means the whole word, not "contains": the result is that of
        // an exact word, one hit each in 1:1 and 1:2.
        QTest::newRow("exact word, both percent signs") << QStringLiteral("%الله%") << 2 << qint64(2);
        // Word patterns are compared with single words, and a word never contains a blank.
        QTest::newRow("blank inside a word pattern") << QStringLiteral("#قل هو") << 0 << qint64(0);
        // Both words of 1:4 match once hamza is ignored; with @ in the next row only the one
        // written with it does.
        QTest::newRow("hamza-insensitive") << QStringLiteral("أحد") << 1 << qint64(2);
        QTest::newRow("preserve hamza") << QStringLiteral("@أحد") << 1 << qint64(1);
        QTest::newRow("empty exact word") << QStringLiteral("#") << 0 << qint64(0);
        // The lone mark normalizes to nothing, and every word begins with nothing. The words per
        // verse in file order are 4, 5, 2, 2, 3, 2 and 2, together 20.
        QTest::newRow("empty starts_with marks every word") << QStringLiteral("\u064E%") << 7 << qint64(20);
        QTest::newRow("surah operators are only removed") << QStringLiteral("!؟يلد") << 1 << qint64(1);
    }

    void counts()
    {
        QFETCH(QString, query);
        const auto result = m_engine->search_verses(query);
        // The cast matches the int column, because QTEST compares values of identical type only.
        QTEST(int(result.rows.size()), "verses");
        QTEST(result.total, "total");
    }

    void empty_substring_counts_every_position()
    {
        const auto result = m_engine->search_verses(QString());
        QCOMPARE(result.rows.size(), 7);
        // An empty term fits before each character and once at the end, so a text of n characters
        // gives n + 1 hits: the 6 characters of 2:1 give 7. The loop also asks for 2:4, which does
        // not exist and is skipped through the empty optional.
        qint64 expected = 0;
        for (int s = 1; s <= 2; ++s)
            for (int a = 1; a <= 4; ++a)
                if (const auto text = m_engine->get_verse(s, a))
                    expected += SearchEngine::_normalize_text(*text).size() + 1;
        QCOMPARE(result.total, expected);
        QCOMPARE(result.rows.first().text_simplified, QStringLiteral("بسم الله الرحمن الرحيم")); // unmarked
    }

    void order_and_rows()
    {
        // File order for the whole text (2:2 is listed before 2:1), ascending within a surah.
        const auto all = m_engine->search_verses(QStringLiteral("ل"));
        // The whole-text order follows the simplified file, not the Uthmani one. Verse 1:4 is
        // missing because it has no such letter.
        QCOMPARE(refs(all.rows), (QList<QPair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 1}, {2, 3}}));
        const auto in_surah = m_engine->search_in_surah(QStringLiteral("ل"), 2);
        QCOMPARE(refs(in_surah.rows), (QList<QPair<int, int>>{{2, 1}, {2, 2}, {2, 3}}));
        // A surah that the corpus lacks gives no rows rather than an error.
        QVERIFY(m_engine->search_in_surah(QStringLiteral("ل"), 9).rows.isEmpty());

        // One query marks both scripts, although the Uthmani word is spelled with an alef wasla
        // and vowel marks.
        const VerseResult row = m_engine->search_verses(QStringLiteral("#الله")).rows.first();
        QCOMPARE(shown(row.text_simplified), QStringLiteral("بسم ") + red(QStringLiteral("الله")) + QStringLiteral(" الرحمن الرحيم"));
        QCOMPARE(shown(row.text_uthmani), QStringLiteral("بِسْمِ ") + red(QStringLiteral("ٱللَّهِ")) + QStringLiteral(" ٱلرَّحْمَـٰنِ ٱلرَّحِيمِ"));
        QCOMPARE(row.chapter, QStringLiteral("الأولى"));
    }

    void highlight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // The match covers two inner letters, but the span grows to the whole displayed word.
        QTest::newRow("part of a word marks the displayed word")
            << QStringLiteral("بِسْمِ ٱللَّهِ") << QStringLiteral("لل")
            << QStringLiteral("بِسْمِ ") + red(QStringLiteral("ٱللَّهِ"));
        QTest::newRow("two words in one span") << QStringLiteral("قل هو الله") << QStringLiteral("قل هو")
                                               << red(QStringLiteral("قل هو")) + QStringLiteral(" الله");
        // Both hits fall into the same word, which must be wrapped once and not nested.
        QTest::newRow("one letter twice in a word") << QStringLiteral("الله اكبر") << QStringLiteral("ل")
                                                    << red(QStringLiteral("الله")) + QStringLiteral(" اكبر");
        QTest::newRow("tatweel and dagger alif vanish") << QStringLiteral("ٱلرَّحْمَـٰنِ ٱلرَّحِيمِ")
                                                        << QStringLiteral("رحمن")
                                                        << red(QStringLiteral("ٱلرَّحْمَـٰنِ")) + QStringLiteral(" ٱلرَّحِيمِ");
        QTest::newRow("ligature matched through its letters")
            << QStringLiteral("قال \uFDF2 اكبر") << QStringLiteral("لله")
            << QStringLiteral("قال ") + red(QStringLiteral("\uFDF2")) + QStringLiteral(" اكبر");
        QTest::newRow("match starting in a highlighted word continues behind it")
            << QStringLiteral("اب اب") << QStringLiteral("ب")
            << red(QStringLiteral("اب")) + QStringLiteral(" ") + red(QStringLiteral("اب"));
        // The matches start at 1 and 4. The first widens to the two words at 0 to 5, the second to
        // those at 3 to 8. Since 0 to 5 is already marked, the second span holds only the rest,
        // the blank and the last word.
        QTest::newRow("phrase overlapping the previous highlight")
            << QStringLiteral("با با با") << QStringLiteral("ا ب")
            << red(QStringLiteral("با با")) + red(QStringLiteral(" با"));
        QTest::newRow("blanks around a vanished pause mark count as one")
            << QStringLiteral("لَا رَيْبَ ۛ فِيهِ ۛ هُدًى") << QStringLiteral("لا ريب فيه")
            << red(QStringLiteral("لَا رَيْبَ ۛ فِيهِ")) + QStringLiteral(" ۛ هُدًى");
        QTest::newRow("white space kept by substring highlighting")
            << QStringLiteral("قل  هو\nالله") << QStringLiteral("الله")
            << QStringLiteral("قل  هو\n") + red(QStringLiteral("الله"));
        // Word patterns split the text into words and join them again, so outer blanks vanish and
        // a newline becomes a blank.
        QTest::newRow("word pattern joins with single blanks")
            << QStringLiteral(" قل  هو\nالله ") << QStringLiteral("#هو")
            << QStringLiteral("قل ") + red(QStringLiteral("هو")) + QStringLiteral(" الله");
        QTest::newRow("empty substring term leaves the text") << QStringLiteral("قل  هو") << QStringLiteral("\u064E")
                                                              << QStringLiteral("قل  هو");
        QTest::newRow("empty starts_with marks every word") << QStringLiteral("قل هو") << QStringLiteral("\u064E%")
                                                            << red(QStringLiteral("قل")) + QStringLiteral(" ") + red(QStringLiteral("هو"));
        // Nothing is marked, yet the text is still split and joined, so the double blank shrinks.
        // The empty substring above returns its text untouched.
        QTest::newRow("empty exact word marks nothing") << QStringLiteral("قل  هو") << QStringLiteral("#")
                                                        << QStringLiteral("قل هو");
        // Differs from counting: a search with @ counts only the spelling asked for, while
        // substring highlighting marks both. The next row shows that a word pattern does respect
        // the @.
        QTest::newRow("@ substring highlights hamza-insensitively")
            << QStringLiteral("أحد احد") << QStringLiteral("@احد")
            << red(QStringLiteral("أحد")) + QStringLiteral(" ") + red(QStringLiteral("احد"));
        QTest::newRow("@ word pattern keeps hamza") << QStringLiteral("أحد احد") << QStringLiteral("@#احد")
                                                    << QStringLiteral("أحد ") + red(QStringLiteral("احد"));
    }

    void highlight()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QTEST(m_engine->highlight(text, query), "expected");
    }

    void dark_theme_colour()
    {
        QCOMPARE(m_engine->highlight(QStringLiteral("قل هو"), QStringLiteral("هو"), true),
                 QStringLiteral("قل ") + kYellow + QStringLiteral("هو") + kEnd);
    }

    void word_boundaries()
    {
        // Pairs are start and one past the end. The blank is at 0, the first word at 1 and 2, the
        // blank and tab at 3 and 4, the second word at 5 and 6.
        const QVector<QPair<int, int>> expected{{1, 3}, {5, 7}};
        QCOMPARE(m_engine->_get_word_boundaries(QStringLiteral(" قل \tهو")), expected);
    }

    // Any query returns an answer: operators alone, broken UTF-16, control characters, 100 kB.
    void odd_queries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("operators only") << QStringLiteral("#%@!?؟");
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + QStringLiteral("ال");
        QTest::newRow("lone low surrogate") << QStringLiteral("ل") + QString(QChar(0xDC00)) + QStringLiteral("%");
        QTest::newRow("control characters") << QStringLiteral("\x01\x1f\x7f\u200f");
        // A single word far longer than any verse; the next row is long too, but made of many
        // words and read as a word pattern.
        QTest::newRow("100 kB") << QString(100 * 1024, QChar(0x0644));
        QTest::newRow("100 kB of words") << QStringLiteral("ال ").repeated(30000) + QLatin1Char('%');
    }

    void odd_queries()
    {
        QFETCH(QString, query);
        const auto found = m_engine->search_verses(query);
        // These relations hold whatever the query is: each row has at least one hit, one surah
        // cannot give more rows than the whole text, and highlighting never loses the text.
        QVERIFY(found.total >= found.rows.size());
        const auto in_surah = m_engine->search_in_surah(query, 1);
        QVERIFY(in_surah.rows.size() <= found.rows.size());
        QVERIFY(!m_engine->highlight(QStringLiteral("بسم الله"), query).isEmpty());
    }

    void permanent_words_in_listings()
    {
        // The third word occurs in no verse, so it must leave no trace beside the two that are
        // marked.
        const QStringList words{QStringLiteral("الله"), QStringLiteral("الرحيم"), QStringLiteral("غائب")};
        const VerseResult row = m_engine->search_by_surah(1, words).first();
        QCOMPARE(shown(row.text_simplified), QStringLiteral("بسم ") + red(QStringLiteral("الله")) + QStringLiteral(" الرحمن ")
                     + red(QStringLiteral("الرحيم")));
        QCOMPARE(shown(row.text_uthmani), QStringLiteral("بِسْمِ ") + red(QStringLiteral("ٱللَّهِ")) + QStringLiteral(" ٱلرَّحْمَـٰنِ ")
                     + red(QStringLiteral("ٱلرَّحِيمِ")));
        // A word absent from the plain text leaves the row alone.
        const VerseResult other = m_engine->search_by_surah_ayah(2, 1, 1, words).first();
        // None of the three words occurs in 2:1, so the text comes back without any marks and
        // needs no shown().
        QCOMPARE(other.text_simplified, QStringLiteral("لم يلد"));
    }
};

QTEST_GUILESS_MAIN(TestTextSearch)
#include "test_text_search.moc"
