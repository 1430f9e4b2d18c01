/*
 * Checks a search in its two stages: plan_search() decides whether a query may run and over which
 * verses, and SearchWorker carries it out and returns rows with an occurrence count. Most cases
 * are table rows that a data slot feeds to the test of the same name. Results are flattened to
 * "surah:ayah" strings, so one comparison covers both content and order. The worker is mostly
 * called directly through execute(), and one test starts its thread to check the signals.
 */
#include "controllers/search_request.h"
#include "controllers/search_worker.h"
#include "models/search_engine.h"
#include "ui_fixture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Keeps the order of the rows, for example "1:1 1:5". No rows give an empty string, which equals
// the QString() used in the tables.
QString refs(const VerseResults &rows)
{
    QStringList out;
    for (const VerseResult &row : rows)
        out << QStringLiteral("%1:%2").arg(row.surah).arg(row.ayah);
    return out.join(QLatin1Char(' '));
}

// Both ends are included: range(2, 5, 7) gives "2:5 2:6 2:7". A last verse below the first gives
// an empty string.
QString range(int surah, int first, int last)
{
    QStringList out;
    for (int ayah = first; ayah <= last; ++ayah)
        out << QStringLiteral("%1:%2").arg(surah).arg(ayah);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestSearchLogic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plan_data();
    void plan();
    void plan_in_a_division();
    void worker_data();
    void worker();
    void worker_reports_through_signals();

private:
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    // Declared after the fixture so that it is destroyed before it, as it was built from the
    // fixture's layout.
    std::unique_ptr<SearchEngine> m_engine;
};

void TestSearchLogic::initTestCase()
{
    isolate_user_files(m_home.path());
    m_fixture = std::make_unique<UiFixture>();
    m_engine = std::make_unique<SearchEngine>(m_fixture->layout());
}

// plan() always passes 3 as the chosen surah. An expected 3 therefore means the query took the
// chosen surah, while 1 or 2 means it took the listed one.
void TestSearchLogic::plan_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<SearchMethod>("method");
    QTest::addColumn<int>("current_surah"); // 0: the list shows no surah
    // An empty message means the plan is accepted. In refused rows the surah column is only a
    // filler, since plan() does not compare it.
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("surah_to_search"); // 0: the whole text

    const SearchMethod text = SearchMethod::Text;
    const SearchMethod surah = SearchMethod::Surah;
    // Hides the helper range() within this function, which has no need of it.
    const SearchMethod range = SearchMethod::SurahRange;
    const QString no_surah
        = QStringLiteral("No surah currently loaded. Please load a surah first.");
    const QString tokens
        = QStringLiteral("Surah search tokens (! and ?) only work with Text search method");

    QTest::newRow("empty text query")
        << QString() << text << 0 << QStringLiteral("Please enter a search query") << 0;
    QTest::newRow("blank text query")
        << QStringLiteral("   ") << text << 2 << QStringLiteral("Please enter a search query") << 0;
    // Operators, blanks and what normalization removes search for nothing, as an empty field.
    const QString empty = QStringLiteral("Please enter a search query");
    const SearchMethod translation = SearchMethod::Translation;
    const struct
    {
        const char *name;
        QString query;
        SearchMethod method;
    } nothing[] = {
        {"at sign", QStringLiteral("@"), text},
        {"question mark", QStringLiteral("?"), text},
        {"arabic question mark", QStringLiteral("؟ "), text},
        {"bang in a listed surah", QStringLiteral("!"), text},
        {"operators and blanks", QStringLiteral("# @ !"), text},
        {"harakat and tatweel", QStringLiteral("ـَ"), text},
        {"blank translation query", QStringLiteral("\u00A0"), translation},
        {"translation operators", QStringLiteral("!?@#"), translation},
        {"soft hyphen in a translation", QStringLiteral("\u00AD"), translation},
    };
    // Surah 2 is listed in all these rows, so a lone "!" is refused for having nothing to search,
    // not for lacking a surah.
    for (const auto &row : nothing)
        QTest::newRow(row.name) << row.query << row.method << 2 << empty << 0;
    QTest::newRow("translation word in the listed surah")
        << QStringLiteral("!mercy") << translation << 2 << QString() << 2;
    // These two methods accept an empty query because the worker has a default for it: the whole
    // of surah 1 here, and verse 1:1 for a range.
    QTest::newRow("empty surah query is fine") << QString() << surah << 0 << QString() << 0;
    QTest::newRow("empty range query is fine") << QString() << range << 0 << QString() << 0;
    // The same query as in the next row, so the listed surah alone decides between refusal and a
    // search of surah 2.
    QTest::newRow("! without a listed surah")
        << QStringLiteral("!الله") << text << 0 << no_surah << 0;
    QTest::newRow("! searches the listed surah")
        << QStringLiteral("!الله") << text << 2 << QString() << 2;
    // Surah 2 is listed, but "?" goes to the chosen surah 3. The Arabic mark below does the same
    // with no surah listed at all.
    QTest::newRow("? searches the chosen surah")
        << QStringLiteral("?الله") << text << 2 << QString() << 3;
    QTest::newRow("Arabic question mark") << QStringLiteral("؟الله") << text << 0 << QString() << 3;
    // Listed 1 and chosen 3 differ, so the result shows which token was followed.
    QTest::newRow("! wins over ?") << QStringLiteral("!?الله") << text << 1 << QString() << 1;
    // Refused although surah 2 is listed: the method is the obstacle, not a missing surah.
    QTest::newRow("tokens need the text method")
        << QStringLiteral("?2") << surah << 2 << tokens << 0;
    QTest::newRow("tokens need the text method (range)")
        << QStringLiteral("!2 1") << range << 2 << tokens << 0;
    QTest::newRow("plain query") << QStringLiteral("  الله ") << text << 0 << QString() << 0;
}

void TestSearchLogic::plan()
{
    QFETCH(QString, query);
    QFETCH(SearchMethod, method);
    QFETCH(int, current_surah);
    QFETCH(QString, message);
    QFETCH(int, surah_to_search);

    // The table's 0 becomes nullopt here, since an int column cannot say that no surah is listed.
    const SearchPlan plan = plan_search(
        query, method, current_surah ? std::optional<int>(current_surah) : std::nullopt, 3);
    // Checked for accepted plans too, where the message must be empty.
    QCOMPARE(QString::fromLatin1(SearchPlan::message(plan.refusal)), message);
    if (plan.ok()) {
        // Only the outer blanks are cut. Tokens stay in the planned query, so "!الله" keeps its
        // "!".
        QCOMPARE(plan.query, query.trimmed());
        QCOMPARE(plan.surah_to_search.value_or(0), surah_to_search);
    }
}

void TestSearchLogic::plan_in_a_division()
{
    // While a division is listed, "!" in a Text or Translation search searches its verses; every
    // other plan is the one made without a division.
    const VerseSpan page{{2, 1}, {2, 5}};
    // The last two fields are looked at only when ok is true.
    struct Case
    {
        const char *query;
        SearchMethod method;
        std::optional<int> listed_surah;
        std::optional<VerseSpan> listed_range;
        bool ok;
        std::optional<VerseSpan> range_to_search;
        std::optional<int> surah_to_search;
    };
    const SearchMethod text = SearchMethod::Text;
    // With the page listed, "!" yields the page as range and no surah, "?" still yields surah 3,
    // and a plain query yields neither, which means the whole text. "!2" with the Surah method is
    // refused even though a division is listed.
    const QVector<Case> cases{
        {"!الله", text, std::nullopt, page, true, page, std::nullopt},
        {"!الله", text, 2, std::nullopt, true, std::nullopt, 2},
        {"!الله", text, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt},
        {"?الله", text, std::nullopt, page, true, std::nullopt, 3},
        {"الله", text, std::nullopt, page, true, std::nullopt, std::nullopt},
        {"!mercy", SearchMethod::Translation, std::nullopt, page, true, page, std::nullopt},
        {"!mercy", SearchMethod::Translation, 2, std::nullopt, true, std::nullopt, 2},
        {"!2", SearchMethod::Surah, std::nullopt, page, false, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        const QString query = QString::fromUtf8(c.query);
        // The chosen surah is 3 again, and the listed division is passed last.
        const SearchPlan plan = plan_search(query, c.method, c.listed_surah, 3, c.listed_range);
        QVERIFY2(plan.ok() == c.ok, c.query);
        if (!plan.ok())
            continue;
        // Both targets are compared, so a plan that set the surah as well as the range would fail.
        QVERIFY2(plan.range_to_search == c.range_to_search, c.query);
        QCOMPARE(plan.surah_to_search, c.surah_to_search);
    }
}

// The expected rows depend on the fixture's text, where surah 1 has 7 verses, surah 2 has 60 and
// surah 3 has 3.
void TestSearchLogic::worker_data()
{
    QTest::addColumn<SearchMethod>("method");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("surah_to_search");
    QTest::addColumn<QString>("rows");
    // Qt Test requires the streamed type to match the column type, hence the 0ll literals in the
    // rows. Only the text searches count occurrences; the other rows expect 0.
    QTest::addColumn<qint64>("occurrences");

    const SearchMethod surah = SearchMethod::Surah;
    // Named so that the helper range() stays callable in this function.
    const SearchMethod by_range = SearchMethod::SurahRange;
    QTest::newRow("surah: empty is surah 1") << surah << QString() << 0 << range(1, 1, 7) << 0ll;
    QTest::newRow("surah: Arabic-Indic two")
        << surah << QStringLiteral("٢") << 0 << range(2, 1, 60) << 0ll;
    QTest::newRow("surah: Persian three")
        << surah << QStringLiteral("۳") << 0 << range(3, 1, 3) << 0ll;
    // The Surah method reads the whole query as one number. "2 5" is not one, so it falls back to
    // surah 1, just as words do.
    QTest::newRow("surah: two numbers are not a number")
        << surah << QStringLiteral("2 5") << 0 << range(1, 1, 7) << 0ll;
    QTest::newRow("surah: words are not a number")
        << surah << QStringLiteral("الله") << 0 << range(1, 1, 7) << 0ll;
    // A number with no such surah gives no rows, unlike unreadable text, which falls back to surah
    // 1.
    QTest::newRow("surah: beyond the text")
        << surah << QStringLiteral("200") << 0 << QString() << 0ll;
    // Twenty nines do not fit in 64 bits. The query must still count as a number beyond the text,
    // not as words.
    QTest::newRow("surah: too many digits")
        << surah << QStringLiteral("99999999999999999999") << 0 << QString() << 0ll;
    QTest::newRow("range: surah only")
        << by_range << QStringLiteral("2") << 0 << range(2, 1, 60) << 0ll;
    // With no last verse given, the range ends at its first.
    QTest::newRow("range: one verse")
        << by_range << QStringLiteral("2 5") << 0 << range(2, 5, 5) << 0ll;
    QTest::newRow("range: first to last")
        << by_range << QStringLiteral("2 5 9") << 0 << range(2, 5, 9) << 0ll;
    // An unreadable first verse counts as 1 and the 9 is kept, giving 2:1 to 2:9.
    QTest::newRow("range: bad first")
        << by_range << QStringLiteral("2 x 9") << 0 << range(2, 1, 9) << 0ll;
    // An unreadable last verse is replaced by the first, so only 2:5 is left.
    QTest::newRow("range: bad last")
        << by_range << QStringLiteral("2 5 x") << 0 << range(2, 5, 5) << 0ll;
    QTest::newRow("range: extra parts ignored")
        << by_range << QStringLiteral("2 5 6 7") << 0 << range(2, 5, 6) << 0ll;
    QTest::newRow("range: empty") << by_range << QString() << 0 << range(1, 1, 1) << 0ll;
    QTest::newRow("range: Arabic-Indic digits")
        << by_range << QStringLiteral("٢ ٥ ٩") << 0 << range(2, 5, 9) << 0ll;
    // The end is cut to verse 60, leaving 2:58, 2:59 and 2:60.
    QTest::newRow("range: stops at the last verse")
        << by_range << QStringLiteral("2 58 99999") << 0 << range(2, 58, 60) << 0ll;
    // Both verses exist in surah 3, but the ends are not swapped, so nothing is found.
    QTest::newRow("range: reversed")
        << by_range << QStringLiteral("3 3 1") << 0 << QString() << 0ll;
    QTest::newRow("text: whole text") << SearchMethod::Text << QStringLiteral("الله") << 0
                                      << QStringLiteral("1:1 1:5 2:3 2:10") << 4ll;
    // The token is still in the query, as plan_search() leaves it, and the surah comes separately.
    // The two matches in surah 1 drop out.
    QTest::newRow("text: one surah")
        << SearchMethod::Text << QStringLiteral("!الله") << 2 << QStringLiteral("2:3 2:10") << 2ll;
    // A value outside the methods used above must give an empty outcome.
    QTest::newRow("unknown method")
        << static_cast<SearchMethod>(-1) << QStringLiteral("2") << 0 << QString() << 0ll;
}

void TestSearchLogic::worker()
{
    QFETCH(SearchMethod, method);
    QFETCH(QString, query);
    QFETCH(int, surah_to_search);
    QFETCH(QString, rows);
    QFETCH(qint64, occurrences);

    const SearchWorker worker(*m_engine, method, query, {},
                              surah_to_search ? std::optional<int>(surah_to_search) : std::nullopt);
    // Runs in the test's own thread and returns the outcome directly, so no signal has to be
    // awaited.
    const SearchWorker::Outcome outcome = worker.execute();
    QCOMPARE(refs(outcome.rows), rows);
    QCOMPARE(outcome.total_occurrences, occurrences);
}

void TestSearchLogic::worker_reports_through_signals()
{
    SearchWorker worker(*m_engine, SearchMethod::Text, QStringLiteral("الرحمن"));
    // Both spies are attached before start(), otherwise a quick worker could report before anyone
    // listens.
    QSignalSpy ready(&worker, &SearchWorker::results_ready);
    QSignalSpy failed(&worker, &SearchWorker::error_occurred);
    worker.start();
    // The spy records a signal at once, from the worker's thread: one that came before wait()
    // would not end the wait.
    QVERIFY(ready.count() > 0 || ready.wait(5000));
    // The thread must have ended before the worker goes out of scope. It also means no late error
    // can arrive after the count below.
    worker.wait();
    QCOMPARE(failed.count(), 0);
    // The signal carries the method, the rows and a count, in that order. Here the count is 2,
    // with matches in 1:1 and 1:5.
    QCOMPARE(ready.at(0).at(0).value<SearchMethod>(), SearchMethod::Text);
    QCOMPARE(refs(ready.at(0).at(1).value<VerseResults>()), QStringLiteral("1:1 1:5"));
    QCOMPARE(ready.at(0).at(2).toInt(), 2);
}

QTEST_MAIN(TestSearchLogic)
#include "test_search_logic.moc"
