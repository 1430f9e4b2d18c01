// The statistics of a search over the shipped text: per surah, per juz, Meccan and Medinan, and
// the occurrences of each row, checked against counts made here from the search's rows with a
// plain reading of the query; what a query meant; the suggestions when nothing matches.
#include "models/divisions/divisions.h"
#include "models/search_engine.h"
#include "models/statistics/query_meaning.h"
#include "models/statistics/search_statistics.h"
#include "models/statistics/search_suggestions.h"

#include <QtTest>

#include <map>

namespace {

// The occurrences of a query in a verse, read plainly: the term's non-overlapping places for a
// substring, else the words it begins, ends or is.
int occurrences_in(const QString &verse, const QString &term, query_meaning::Kind kind)
{
    // The next look starts after the place just found, so overlapping places count once: "aa" in
    // "aaa" gives 1. The term must not be empty, or the step would be 0 and the loop would not
    // end.
    if (kind == query_meaning::Kind::Substring) {
        int count = 0;
        for (int at = verse.indexOf(term); at >= 0; at = verse.indexOf(term, at + term.size()))
            ++count;
        return count;
    }
    // A word adds 1 at most, even if the term stands in it twice, because the chosen comparison is
    // a bool. A term with a space in it could match no single word here, so this branch is for
    // terms of one word.
    int count = 0;
    for (const QString &word : verse.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        count += kind == query_meaning::Kind::WordStart ? word.startsWith(term)
            : kind == query_meaning::Kind::WordEnd      ? word.endsWith(term)
                                                        : word == term;
    }
    return count;
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name ending
// in _data, once a row. The engine and the division tables are built with the object, from the
// source tree, and shared by the tests.
class TestSearchStatistics : public QObject
{
    Q_OBJECT
    const SearchEngine m_engine{
        SearchEngine::development_layout(QStringLiteral(NURVELO_TREE_ROOT))};
    // The same tables go to statistics_of and to the counts made here, so the tests check how
    // verses are tallied, not whether the tables are right.
    const Divisions m_divisions
        = Divisions::load(ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT)));

    // The juz of a verse, by looking through the 30 ranges.
    int juz_of(int surah, int ayah) const
    {
        // The dereference below relies on a span for each number from 1 to 30.
        const VerseRef verse{surah, ayah};
        for (int juz = 1; juz <= 30; ++juz) {
            const VerseSpan span = *m_divisions.range(DivisionKind::Juz, juz);
            // The surah decides first and the ayah only within one surah: 2:286 comes before 3:1
            // although 286 is the larger number.
            const auto before = [](const VerseRef &a, const VerseRef &b) {
                return a.surah != b.surah ? a.surah < b.surah : a.ayah < b.ayah;
            };
            // Neither before the first verse nor after the last, so both ends belong to the juz.
            if (!before(verse, span.first) && !before(span.last, verse))
                return juz;
        }
        // 0 means that no range holds the verse. The caller uses the juz less one as an index, so
        // it needs a result from 1 to 30.
        return 0;
    }

private slots:
    void counts_follow_the_search_rows_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("surah"); // 0: the whole text
        QTest::newRow("substring") << QStringLiteral("الله") << 0;
        QTest::newRow("whole word") << QStringLiteral("#الله") << 0;
        QTest::newRow("word start") << QStringLiteral("رحم%") << 0;
        QTest::newRow("word end") << QStringLiteral("%ون") << 0;
        QTest::newRow("phrase") << QStringLiteral("بسم الله") << 0;
        // Any surah but 0 sends the query through search_in_surah, so the tallies are also checked
        // on a search limited to one surah.
        QTest::newRow("one surah") << QStringLiteral("الله") << 2;
        QTest::newRow("a letter, nearly every verse") << QStringLiteral("ا") << 0;
        // Without rows the tally loop is skipped and the expected counts stay 0, which checks
        // statistics_of on empty input.
        QTest::newRow("nothing") << QStringLiteral("قسطنطينية") << 0;
    }
    void counts_follow_the_search_rows()
    {
        QFETCH(QString, query);
        QFETCH(int, surah);
        const SearchEngine::SearchResult result = surah == 0
            ? m_engine.search_verses(query)
            : m_engine.search_in_surah(query, surah);
        // The loop below reads both lists with one index, so their sizes must agree first; a
        // failed QCOMPARE leaves the test.
        QCOMPARE(result.occurrences.size(), result.rows.size());

        // The counts made here take the term and its kind from this reading, which
        // what_a_query_meant checks on its own.
        const query_meaning::Meaning meaning = query_meaning::of(query);
        QVector<FoundVerse> found;
        // Each pair holds verses, then occurrences. The map starts a new surah at 0 and 0, and its
        // size is later the number of surahs with a match.
        std::map<int, QPair<int, qint64>> per_surah;
        // Juz n is at index n - 1. All 30 places exist from the start, so a juz without matches is
        // compared as 0 and not left out.
        QVector<qint64> per_juz(30, 0);
        QPair<int, qint64> meccan{0, 0};
        QPair<int, qint64> medinan{0, 0};
        qint64 total = 0;
        for (int i = 0; i < result.rows.size(); ++i) {
            const VerseResult &row = result.rows.at(i);
            // The verse is normalized before counting because the term already is; raw text with
            // its marks would not match it.
            const int counted = occurrences_in(
                SearchEngine::_normalize_text(*m_engine.get_verse(row.surah, row.ayah)),
                meaning.normalized, meaning.kind);
            QCOMPARE(result.occurrences.at(i), counted);
            // statistics_of gets the engine's own count, just shown to equal the plain one, so a
            // later difference comes from the tallying.
            found.append({row.surah, row.ayah, result.occurrences.at(i)});
            // A row is one verse however often the term stands in it: a row with 2 occurrences
            // adds 1 to the verses and 2 to the occurrences.
            ++per_surah[row.surah].first;
            per_surah[row.surah].second += counted;
            per_juz[juz_of(row.surah, row.ayah) - 1] += counted;
            // A reference, so that the two additions below change the chosen tally itself and not
            // a copy.
            QPair<int, qint64> &place = m_divisions.is_meccan(row.surah) ? meccan : medinan;
            ++place.first;
            place.second += counted;
            total += counted;
        }
        QCOMPARE(total, result.total);

        const SearchStatistics stats = statistics_of(found, m_divisions);
        QCOMPARE(stats.verses, result.rows.size());
        QCOMPARE(stats.occurrences, total);
        QCOMPARE(stats.surahs, int(per_surah.size()));
        QCOMPARE(stats.meccan.verses, meccan.first);
        QCOMPARE(stats.meccan.occurrences, meccan.second);
        QCOMPARE(stats.medinan.verses, medinan.first);
        QCOMPARE(stats.medinan.occurrences, medinan.second);
        QCOMPARE(stats.per_juz, per_juz);
        QCOMPARE(stats.per_surah.size(), int(per_surah.size()));
        // 0 is below the first surah, and the strict comparison also rules out a surah listed
        // twice. With the equal sizes above and the lookups in per_surah below, both sides must
        // hold the same surahs.
        int previous = 0;
        for (const SurahCount &entry : stats.per_surah) {
            QVERIFY(entry.surah > previous); // in text order
            previous = entry.surah;
            QCOMPARE(entry.verses, per_surah.at(entry.surah).first);
            QCOMPARE(entry.occurrences, per_surah.at(entry.surah).second);
            // The addresses are compared: of_surah must point at the entry inside per_surah, not
            // at an equal copy.
            QCOMPARE(stats.of_surah(entry.surah), &entry);
        }
        // There are 114 surahs, so 115 has no entry and the answer is a null pointer.
        QCOMPARE(stats.of_surah(115), nullptr);
    }

    void words_of_each_surah()
    {
        // One number a surah, at the surah's number less one: surah 112 is at index 111.
        const QVector<int> words = surah_word_counts(m_engine);
        QCOMPARE(words.size(), 114);
        QCOMPARE(words.at(0), 29); // al-Fatiha, the basmala counted as its first verse
        QCOMPARE(words.at(111), 15); // al-Ikhlas
        // 3 occurrences in 15 words are 3 * 1000 / 15 = 200 per thousand. The small tolerance
        // allows for floating-point rounding.
        QVERIFY(qAbs(per_thousand_words(3, 15) - 200.0) < 1e-9);
        // Without words there is nothing to divide by, and the rate is 0.
        QCOMPARE(per_thousand_words(3, 0), 0.0);
    }

    void what_a_query_meant_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("kind_text");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<bool>("hamza_kept");
        QTest::newRow("substring") << QStringLiteral("الله") << "substring"
                                   << QStringLiteral("جزء من كلمة") << QStringLiteral("الله") << false;
        QTest::newRow("# whole word") << QStringLiteral("#الله") << "whole_word"
                                      << QStringLiteral("كلمة كاملة") << QStringLiteral("الله") << false;
        QTest::newRow("% both ends") << QStringLiteral("%الله%") << "whole_word"
                                     << QStringLiteral("كلمة كاملة") << QStringLiteral("الله") << false;
        // "%" stands for the open side of the word: after the term it asks for words that begin
        // with it, before the term for words that end with it, and on both sides it means the same
        // as "#".
        QTest::newRow("word start") << QStringLiteral("رحم%") << "word_start"
                                    << QStringLiteral("بداية كلمة") << QStringLiteral("رحم") << false;
        QTest::newRow("word end") << QStringLiteral("%ون") << "word_end"
                                  << QStringLiteral("نهاية كلمة") << QStringLiteral("ون") << false;
        // Both the "!" and the marks are gone from the normalized term, and the alef with hamza
        // has become a bare alef.
        QTest::newRow("marks and hamza folded, scope token dropped")
            << QStringLiteral("!إِنَّ") << "substring" << QStringLiteral("جزء من كلمة")
            << QStringLiteral("ان") << false;
        QTest::newRow("@ keeps them") << QStringLiteral("@إِنَّ") << "substring"
                                      << QStringLiteral("جزء من كلمة") << QStringLiteral("إِنَّ")
                                      << true;
    }
    void what_a_query_meant()
    {
        QFETCH(QString, query);
        QFETCH(QString, kind);
        QFETCH(QString, kind_text);
        QFETCH(QString, normalized);
        QFETCH(bool, hamza_kept);
        const query_meaning::Meaning meaning = query_meaning::of(query);
        QCOMPARE(query_meaning::kind_key(meaning.kind), kind);
        QCOMPARE(query_meaning::kind_text(meaning.kind), kind_text);
        // The expected text is put in NFC first, since the same letters and marks can be stored
        // composed or apart and would then compare unequal.
        QCOMPARE(meaning.normalized, normalized.normalized(QString::NormalizationForm_C));
        QCOMPARE(meaning.hamza_kept, hamza_kept);
        // The scope is handed in by the caller, so the last line names this surah whatever token
        // the query carries.
        const QStringList lines
            = query_meaning::lines(meaning, query_meaning::surah_scope(QStringLiteral("البقرة")));
        // The lines have fixed places: the kind at 0, the treatment of hamza at 2 and the scope at
        // 3. The count is checked before any of them is read.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QStringLiteral("نوع البحث: ") + kind_text);
        QCOMPARE(lines.at(3), QStringLiteral("النطاق: سورة البقرة"));
        QVERIFY(lines.at(2).endsWith(hamza_kept ? QStringLiteral("(@)") : QStringLiteral("موحدة")));
    }

    void one_edit_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("close");
        QTest::newRow("equal") << "كتب" << "كتب" << true;
        QTest::newRow("one changed") << "كتب" << "كذب" << true;
        QTest::newRow("one added inside") << "كتب" << "كتاب" << true;
        QTest::newRow("one added at the end") << "كتاب" << "كتابا" << true;
        // The lengths are 4 and 6: alef and lam are both added, which is more than one edit.
        QTest::newRow("one added at the start") << "كتاب" << "الكتاب" << false;
        // Two neighbours trading places count as two changes, not as one edit.
        QTest::newRow("swapped") << "كتب" << "تكب" << false;
        QTest::newRow("two changed") << "كتب" << "كذا" << false;
        QTest::newRow("from nothing") << "" << "ا" << true;
    }
    void one_edit()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, close);
        QCOMPARE(within_one_edit(a, b), close);
        // The order of the two words must not matter, so an added letter is also tried as a
        // removed one.
        QCOMPARE(within_one_edit(b, a), close);
    }

    void suggestions_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("first"); // the first suggestions, in order
        QTest::newRow("a letter too many") << QStringLiteral("الرحمان")
                                           << QStringList{QStringLiteral("الرحمن")};
        QTest::newRow("the kind is kept") << QStringLiteral("#الرحمان")
                                          << QStringList{QStringLiteral("#الرحمن")};
        // Only the last word is replaced; the other words come back as they were typed.
        QTest::newRow("a phrase: its unknown word")
            << QStringLiteral("ذلك الكتاب لا ريبب")
            << QStringList{QStringLiteral("ذلك الكتاب لا ريب")};
        QTest::newRow("the other hamza setting")
            << QStringLiteral("@ٱلرحمن") << QStringList{QStringLiteral("@الرحمن")};
        // An empty list means that no suggestion at all may come, which the test checks apart from
        // the order.
        QTest::newRow("a far word") << QStringLiteral("قسطنطينية") << QStringList{};
        QTest::newRow("not Arabic") << QStringLiteral("zzz") << QStringList{};
    }
    void suggestions()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, first);
        WordIndexes indexes(m_engine);
        // The suggestions take their verse counts from this function, and the test recounts with
        // it, so both search the same scope.
        const auto verses_of = [&](const QString &q) {
            return m_engine.search_rows(q, std::nullopt).size();
        };
        // Suggestions are for a query that finds nothing, so each row must first prove to be one.
        QCOMPARE(verses_of(query), 0);
        const QVector<SearchSuggestion> found = search_suggestions(indexes, query, verses_of);
        QStringList queries;
        for (const SearchSuggestion &suggestion : found) {
            queries << suggestion.query;
            // A suggestion without verses would lead the reader to another empty list.
            QVERIFY(suggestion.verses > 0);
            QCOMPARE(suggestion.verses, verses_of(suggestion.query));
        }
        // Only as many suggestions as the row names are compared; others may follow them. For an
        // empty list this holds whatever was found, hence the separate check below.
        QVERIFY2(queries.mid(0, first.size()) == first, qPrintable(queries.join(u" | ")));
        if (first.isEmpty())
            QCOMPARE(queries, QStringList());
        // The query with "@" finds nothing, the same without it does: it is offered.
        if (query.startsWith(u'@'))
            QVERIFY(queries.contains(query.mid(1)));
    }
};

// No window is needed, so the test runs without a GUI application. The .moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestSearchStatistics)
#include "test_search_statistics.moc"
