// The statistics window's rules that are not drawing: the table of surahs, its CSV bytes, the
// counted nouns of the totals and the query that lists one surah's results.
#include "models/divisions/divisions.h"
#include "models/resource_layout.h"
#include "models/statistics/statistics_table.h"

#include <QtTest>

namespace {

// The tables are loaded on the first call and kept in a function-local static, so the cases share
// one copy and the returned reference stays valid until the program ends. NURVELO_TREE_ROOT has to
// expand to a string literal, because QStringLiteral accepts nothing else.
const Divisions &divisions()
{
    static const Divisions built
        = Divisions::load(ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT)));
    return built;
}

} // namespace

// Qt Test runs the private slots as cases and calls a slot named with the suffix _data first, then
// repeats its partner once for every row that slot added. Renaming one of a pair without the other
// breaks that link. The cases share no state but the division tables.
class TestStatisticsTable : public QObject
{
    Q_OBJECT

private slots:
    void csv_of_a_small_table();
    void counted_nouns_data();
    void counted_nouns();
    void query_in_chosen_surah_data();
    void query_in_chosen_surah();
    void window_title_data();
    void window_title();
    void meaning_of_a_translation_search();
};

void TestStatisticsTable::csv_of_a_small_table()
{
    // Surah 1: two verses of one occurrence; surah 2: one verse of two and one of one.
    const QVector<FoundVerse> found{{1, 1, 1}, {1, 5, 1}, {2, 3, 2}, {2, 10, 1}};
    const SearchStatistics stats = statistics_of(found, divisions());
    // Names and word counts are matched by surah number less one. The rate is occurrences times
    // 1000 over the surah's words: 2 * 1000 / 35 gives 57.14 and 3 * 1000 / 1500 gives 2.00. The
    // third surah has a name and a word count but no match, so it gets no row.
    const QVector<statistics_table::SurahRow> rows = statistics_table::surah_rows(
        stats, {QStringLiteral("الفاتحة"), QStringLiteral("البقرة"), QStringLiteral("آل عمران")},
        {35, 1500, 12});
    QCOMPARE(rows.size(), 2);
    const QByteArray expected = QStringLiteral("رقم السورة,السورة,الآيات,المواضع,لكل ألف كلمة\r\n"
                                               "1,الفاتحة,2,2,57.14\r\n"
                                               "2,البقرة,2,3,2.00\r\n")
                                    .toUtf8();
    // The comparison is byte for byte: UTF-8 with no byte order mark before the headings, two
    // decimals in the rate, and CRLF after every row, the last included.
    QCOMPARE(statistics_table::csv(rows), expected);

    // A surah the names and word counts do not reach has no name and a rate of 0.
    const QVector<statistics_table::SurahRow> beyond
        = statistics_table::surah_rows(statistics_of({{7, 1, 3}}, divisions()), {}, {});
    // Splitting at the line feed leaves the carriage return on the row, and part 0 is the
    // headings.
    QCOMPARE(statistics_table::csv(beyond).split('\n').at(1), QByteArray("7,,1,3,0.00\r"));
}

// Past 2 the last two digits choose the noun: 103 ends in 03 and takes the plural like 3, while
// 2699 ends in 99 and goes with 11. Round hundreds and 0 take the bare singular, a difference in
// spelling that shows only in the word for occurrences.
void TestStatisticsTable::counted_nouns_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("verses");
    QTest::addColumn<QString>("occurrences");
    QTest::newRow("0") << 0 << QStringLiteral("0 آية") << QStringLiteral("0 موضع");
    QTest::newRow("1") << 1 << QStringLiteral("آية واحدة") << QStringLiteral("موضع واحد");
    QTest::newRow("2") << 2 << QStringLiteral("آيتان") << QStringLiteral("موضعان");
    QTest::newRow("3") << 3 << QStringLiteral("3 آيات") << QStringLiteral("3 مواضع");
    QTest::newRow("10") << 10 << QStringLiteral("10 آيات") << QStringLiteral("10 مواضع");
    QTest::newRow("11") << 11 << QStringLiteral("11 آية") << QStringLiteral("11 موضعاً");
    QTest::newRow("100") << 100 << QStringLiteral("100 آية") << QStringLiteral("100 موضع");
    QTest::newRow("103") << 103 << QStringLiteral("103 آيات") << QStringLiteral("103 مواضع");
    QTest::newRow("260") << 260 << QStringLiteral("260 آية") << QStringLiteral("260 موضعاً");
    QTest::newRow("2699") << 2699 << QStringLiteral("2699 آية") << QStringLiteral("2699 موضعاً");
}

void TestStatisticsTable::counted_nouns()
{
    QFETCH(int, count);
    QFETCH(QString, verses);
    QFETCH(QString, occurrences);
    // For 1 and 2 the noun carries the number itself, so the phrase holds no digit.
    QCOMPARE(statistics_table::verses_phrase(count), verses);
    QCOMPARE(statistics_table::occurrences_phrase(count), occurrences);
}

// Whatever scope token the query starts with, the result starts with exactly one "?"; the other
// signs, such as "#", "@" and "%", stay where they are.
void TestStatisticsTable::query_in_chosen_surah_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringLiteral("الله") << QStringLiteral("?الله");
    QTest::newRow("current surah token") << QStringLiteral("!#الرحمن") << QStringLiteral("?#الرحمن");
    QTest::newRow("chosen surah token kept once") << QStringLiteral("?الحمد%") << QStringLiteral("?الحمد%");
    // The outer spaces go first, otherwise the Arabic mark would not be the leading character.
    QTest::newRow("arabic question mark") << QStringLiteral(" ؟@الله ") << QStringLiteral("?@الله");
}

void TestStatisticsTable::query_in_chosen_surah()
{
    QFETCH(QString, query);
    QFETCH(QString, expected);
    QCOMPARE(statistics_table::query_in_chosen_surah(query), expected);
}

void TestStatisticsTable::window_title_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("title");
    // No scope token; a right-to-left mark keeps a left-to-right query from pulling the name
    // the system appends (" — Nurvelo") into its run.
    QTest::newRow("chosen surah, latin")
        << QStringLiteral("?mercy") << QStringLiteral("إحصاءات البحث: mercy\u200F");
    // Only the scope token is dropped: the "#" is part of what was searched and stays in the
    // title.
    QTest::newRow("listed surah, arabic")
        << QStringLiteral("!#الرحمن") << QStringLiteral("إحصاءات البحث: #الرحمن\u200F");
    // The space left behind the token is removed as well.
    QTest::newRow("arabic question mark")
        << QStringLiteral("؟ الله") << QStringLiteral("إحصاءات البحث: الله\u200F");
}

void TestStatisticsTable::window_title()
{
    QFETCH(QString, query);
    QFETCH(QString, title);
    QCOMPARE(statistics_table::window_title(query), title);
}

void TestStatisticsTable::meaning_of_a_translation_search()
{
    // Unlike the window title, this text keeps the "?" of the query. U+2068 and U+2069 isolate the
    // query and the translation's name, so that each keeps its own direction inside a
    // right-to-left line.
    QCOMPARE(statistics_table::other_method_lines(
                 QStringLiteral("Translation"), QStringLiteral("?mercy"), QStringLiteral("كل النص"),
                 QStringLiteral("English")),
             (QStringList{QStringLiteral("طريقة البحث: Translation"),
                          QStringLiteral("النص المبحوث عنه: \u2068?mercy\u2069"),
                          QStringLiteral("الترجمة: \u2068English\u2069"),
                          QStringLiteral("النطاق: كل النص")}));
    // Without a translation's name there is no line for it.
    QCOMPARE(statistics_table::other_method_lines(QStringLiteral("Translation"),
                                                  QStringLiteral("x"), QStringLiteral("s"))
                 .size(),
             3);
}

// This main creates a QCoreApplication, so the cases run without a display; a case that needs
// widgets or fonts cannot be added here.
QTEST_GUILESS_MAIN(TestStatisticsTable)
#include "test_statistics_table.moc"
