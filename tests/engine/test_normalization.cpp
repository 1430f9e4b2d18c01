/*
 * Checks text normalization and query parsing on their own, through static functions of
 * SearchEngine, so neither an engine object nor text files are needed. Most cases are table rows:
 * a _data slot declares typed columns and fills them, and the slot of the same name fetches them
 * by column name and compares. Texts whose exact code points matter are built from numbers,
 * because marks, their order and invisible characters cannot be judged by eye. A further test runs
 * the separate normalization steps in sequence and requires the one-pass function to give the same
 * result.
 */
#include "models/search_engine.h"

#include <QtTest>

namespace {

// Values above U+FFFF become a surrogate pair, for example 0x1F600 gives D83D DE00. A surrogate
// value such as 0xD800 is below that limit and goes through as a single unit, which the broken
// UTF-16 rows rely on.
QString from(std::initializer_list<char32_t> code_points)
{
    // Built unit by unit: fromUcs4 would drop a leading U+FEFF and replace lone surrogates.
    QString out;
    for (const char32_t c : code_points) {
        if (QChar::requiresSurrogates(c))
            out += QChar(QChar::highSurrogate(c)) + QChar(QChar::lowSurrogate(c));
        else
            out += QChar(char16_t(c));
    }
    return out;
}

} // namespace

// Keeps no state between tests, so the slots do not depend on one another.
class TestNormalization : public QObject
{
    Q_OBJECT

private slots:
    void normalize_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("preserve_hamza");
        QTest::addColumn<QString>("expected");

        // U+0670 stands before lam and turns into U+0627, while kasra and fatha are dropped: six
        // code points become four.
        QTest::newRow("dagger alif before a letter becomes alef")
            << from({0x0630, 0x0670, 0x0644, 0x0650, 0x0643, 0x064E}) << false
            << from({0x0630, 0x0627, 0x0644, 0x0643});
        // Counterpart to the row above: before noon the dagger alif is dropped and leaves no alef.
        // Thirteen code points shrink to the six of the ordinary spelling.
        QTest::newRow("tatweel and dagger alif before noon vanish, wasla becomes alef")
            << from({0x0671, 0x0644, 0x0631, 0x0651, 0x064E, 0x062D, 0x0652, 0x0645, 0x064E, 0x0640,
                     0x0670, 0x0646, 0x0650})
            << false << from({0x0627, 0x0644, 0x0631, 0x062D, 0x0645, 0x0646});
        QTest::newRow("alef maksura to yeh, dagger alif after it to alef")
            << from({0x0645, 0x064F, 0x0648, 0x0633, 0x064E, 0x0649, 0x0670}) << false
            << from({0x0645, 0x0648, 0x0633, 0x064A, 0x0627});
        QTest::newRow("yeh with hamza and teh marbuta")
            << from({0x0645, 0x0650, 0x0627, 0x0626, 0x064E, 0x0629, 0x064C}) << false
            << from({0x0645, 0x0627, 0x064A, 0x0647});
        // Canonical ordering sorts marks by combining class, 30 for fatha and 33 for shadda, so
        // the pair swaps even though nothing is removed.
        QTest::newRow("preserve hamza keeps marks, NFC puts fatha before shadda")
            << from({0x0625, 0x0650, 0x064A, 0x0651, 0x064E, 0x0627, 0x0643, 0x064E}) << true
            << from({0x0625, 0x0650, 0x064A, 0x064E, 0x0651, 0x0627, 0x0643, 0x064E});
        // U+06E6 is a modifier letter in Unicode, not a combining mark, so removing marks must not
        // take it.
        QTest::newRow("small yeh stays") << from({0x0633, 0x0628, 0x0650, 0x06E6, 0x0644}) << false
                                         << from({0x0633, 0x0628, 0x06E6, 0x0644});
        QTest::newRow("blanks only") << QStringLiteral("  \t ") << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
        // Normalization does not collapse blanks; only the ends are trimmed.
        QTest::newRow("inner blanks kept, ends trimmed")
            << QStringLiteral("  قل  هو ") << false << QStringLiteral("قل  هو");
        QTest::newRow("presentation form ligature") << from({0xFDF2}) << false
                                                    << from({0x0627, 0x0644, 0x0644, 0x0647});
        // Only marks go: a format character, NUL and a broken surrogate are not marks.
        QTest::newRow("zero width no-break space kept")
            << from({0x0639, 0xFEFF, 0x064A, 0x0646}) << false
            << from({0x0639, 0xFEFF, 0x064A, 0x0646});
        QTest::newRow("NUL kept") << from({0x0639, 0x0000, 0x0646}) << false
                                  << from({0x0639, 0x0000, 0x0646});
        // The letter between the two halves keeps them from forming a valid pair.
        QTest::newRow("lone surrogates kept") << from({0xD800, 0x0639, 0xDC00}) << false
                                              << from({0xD800, 0x0639, 0xDC00});
        // The ring U+030A is removed as a mark, so the result is a bare A and not U+00C5.
        QTest::newRow("letter outside the Arabic block composes")
            << from({0x0041, 0x030A}) << false << from({0x0041});
    }

    void normalize_text()
    {
        QFETCH(QString, text);
        QFETCH(bool, preserve_hamza);
        QFETCH(QString, expected);
        QCOMPARE(SearchEngine::_normalize_text(text, preserve_hamza), expected);
    }

    // The one-pass normalization must agree with the three steps run one after the other.
    void normalize_text_matches_its_steps()
    {
        // The built samples add two dagger alifs in a row, a character beyond U+FFFF, a Hangul
        // syllable, which Unicode decomposes by arithmetic, NUL and lone surrogates.
        const QStringList samples = {
            QStringLiteral("ٱلرَّحْمَـٰنِ ٱلرَّحِيمِ"), QStringLiteral("إِيَّاكَ نَعْبُدُ"),
            QStringLiteral("مُوسَىٰ وَٱلصَّلَوٰةَ"), QStringLiteral("ﷲ ﻻ شَيْءٍ"),
            from({0x0640, 0x0670, 0x0670, 0x0646, 0x1F600, 0xAC00}),
            from({0xFEFF, 0x0639, 0x0000, 0x064E, 0xD800, 0x0646, 0xDC00})};
        for (const QString &s : samples) {
            // The innermost call has to come first: U+0670 is itself a mark, so removing marks
            // before replacing it would lose the alef it stands for.
            const QString stepwise = SearchEngine::_normalize_hamza(SearchEngine::_remove_diacritics(
                                                                        SearchEngine::replace_dagger_alif(s)))
                                         .normalized(QString::NormalizationForm_C)
                                         .trimmed();
            QCOMPARE(SearchEngine::_normalize_text(s), stepwise);
        }
    }

    void normalize_char_data()
    {
        // The values carry a u suffix because Qt Test requires the type of each value to match its
        // column exactly.
        QTest::addColumn<uint>("c");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fatha") << 0x064Eu << QString();
        QTest::newRow("tatweel") << 0x0640u << QString();
        // A single code point has no neighbours to look at, so U+0670 always gives nothing here,
        // whereas _normalize_text may turn it into alef.
        QTest::newRow("dagger alif") << 0x0670u << QString();
        QTest::newRow("alef with hamza") << 0x0623u << from({0x0627});
        QTest::newRow("teh marbuta") << 0x0629u << from({0x0647});
        QTest::newRow("plain letter") << 0x0628u << from({0x0628});
        QTest::newRow("ligature") << 0xFDF2u << from({0x0627, 0x0644, 0x0644, 0x0647});
        // The code point does not fit in one QChar, hence the uint column. Mathematical bold A
        // decomposes to the plain letter.
        QTest::newRow("beyond the BMP") << 0x1D400u << QStringLiteral("A");
    }

    void normalize_char()
    {
        QFETCH(uint, c);
        QFETCH(QString, expected);
        QCOMPARE(SearchEngine::_normalize_char(c), expected);
    }

    // Each row gives the term left after the operators are taken off, the pattern type and the
    // three flags. Flags combine freely with the pattern, as in "@الرح%".
    void parse_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hamza");
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("combo");

        const QString allah = QStringLiteral("الله");
        const QString sub = QStringLiteral("substring");
        QTest::newRow("!") << QStringLiteral("!الله") << allah << sub << false << true << false;
        QTest::newRow("!@") << QStringLiteral("!@الله") << allah << sub << true << true << false;
        QTest::newRow("@ and trailing %") << QStringLiteral("@الرح%") << QStringLiteral("الرح")
                                          << QStringLiteral("starts_with") << true << false << false;
        QTest::newRow("#") << QStringLiteral("#الرحمن") << QStringLiteral("الرحمن")
                           << QStringLiteral("exact_word") << false << false << false;
        QTest::newRow("leading %") << QStringLiteral("%ون") << QStringLiteral("ون")
                                   << QStringLiteral("ends_with") << false << false << false;
        // A percent sign at each end means the whole word, the same type that # gives.
        QTest::newRow("both %") << QStringLiteral("%الله%") << allah << QStringLiteral("exact_word")
                                << false << false << false;
        // The first sign is taken as the operator and the second stays as the term, so the term
        // does not end up empty.
        QTest::newRow("two percent signs") << QStringLiteral("%%") << QStringLiteral("%")
                                           << QStringLiteral("ends_with") << false << false << false;
        // With nothing beside it, the sign is ordinary text and the search stays a substring
        // search.
        QTest::newRow("one percent sign") << QStringLiteral("%") << QStringLiteral("%") << sub << false
                                          << false << false;
        // Once # has set the type, a percent sign is no longer an operator and remains in the
        // term.
        QTest::newRow("# wins over %") << QStringLiteral("#%الله") << QStringLiteral("%الله")
                                       << QStringLiteral("exact_word") << false << false << false;
        QTest::newRow("?") << QStringLiteral("?الله") << allah << sub << false << false << true;
        QTest::newRow("arabic ?") << QStringLiteral("؟الله") << allah << sub << false << false << true;
        QTest::newRow("inner % stays") << QStringLiteral("ا%ل") << QStringLiteral("ا%ل") << sub
                                       << false << false << false;
        QTest::newRow("empty") << QString() << QString() << sub << false << false << false;
    }

    void parse()
    {
        QFETCH(QString, query);
        const SearchParams p = SearchEngine::_parse_search_query(query);
        QTEST(p.term, "term");
        QTEST(p.pattern_type, "type");
        QTEST(p.preserve_hamza, "hamza");
        QTEST(p.in_current_surah, "current");
        QTEST(p.in_combo_surah, "combo");
    }
};

// No application object is created; the string functions under test run without one.
QTEST_APPLESS_MAIN(TestNormalization)
#include "test_normalization.moc"
