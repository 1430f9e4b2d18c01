// Checks the text generated from the pinned packages, as the program ships it.
#include "models/highlighter.h"
#include "models/search_engine.h"

#include <QtTest>

// Two kinds of checks: some read the text files directly through lines(), without the engine, and
// the others ask an engine built once in initTestCase. A fault in a file can thus be told from a
// fault in loading or searching it.
class TestRealCorpus : public QObject
{
    Q_OBJECT
    QScopedPointer<SearchEngine> m_engine;

    // An unreadable file gives an empty list instead of an error; the size checks in files_line_up
    // turn that into a failure.
    static QStringList lines(const QString &name)
    {
        QFile file(QStringLiteral(NURVELO_TREE_ROOT "/resources/quran_text/") + name);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Skipping empty parts drops the piece behind the final newline, so the count equals the
        // number of entries. The file is opened without text translation: a carriage return would
        // stay on the line, and the trimmed() comparison for the simplified text would catch it.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        m_engine.reset(new SearchEngine(ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT))));
    }

    void files_line_up()
    {
        const QStringList uthmani = lines(QStringLiteral("uthmani.txt"));
        const QStringList simplified = lines(QStringLiteral("simplified.txt"));
        // Both sizes are settled before the loop, which indexes simplified by the length of
        // uthmani.
        QCOMPARE(uthmani.size(), 6236);
        QCOMPARE(simplified.size(), 6236);
        QCOMPARE(lines(QStringLiteral("chapters.txt")).size(), 114);
        for (int i = 0; i < uthmani.size(); ++i) {
            const QStringList u = uthmani.at(i).split(QLatin1Char('|'));
            const QStringList s = simplified.at(i).split(QLatin1Char('|'));
            // Exactly three fields also means that no verse text contains the separator itself.
            QCOMPARE(u.size(), 3);
            QCOMPARE(s.size(), 3);
            // Compares surah and ayah as strings, line by line: "2|255|..." must face "2|255|...",
            // so both files need the same order and the same spelling of the numbers.
            QCOMPARE(u.mid(0, 2), s.mid(0, 2));
        }
    }

    void simplified_text_is_clean()
    {
        for (const QString &line : lines(QStringLiteral("simplified.txt"))) {
            // Takes everything from the third field to the end of the line, so a separator inside
            // the text would not cut it short.
            const QString text = line.section(QLatin1Char('|'), 2);
            QVERIFY2(!text.contains(QChar(0x00A0)), qPrintable(line));
            QVERIFY2(!text.contains(QStringLiteral("  ")), qPrintable(line));
            QCOMPARE(text, text.trimmed());
            // The range U+06D6 to U+06ED is rejected with both ends included: the pause mark
            // U+06DB fails, while U+06D5 and U+06EE pass.
            for (const QChar c : text)
                QVERIFY2(c.unicode() < 0x06D6 || c.unicode() > 0x06ED, qPrintable(line));
        }
    }

    void known_verses_and_counts()
    {
        const SearchEngine &e = *m_engine;
        QCOMPARE(e.get_verse(2, 2).value(), QStringLiteral("ذلك الكتاب لا ريب فيه هدى للمتقين"));
        // The Uthmani spelling has to normalize to plain letters: marks, tatweel and dagger alif
        // drop out and alef wasla becomes a plain alef. This is what lets one query match both
        // scripts.
        QCOMPARE(SearchEngine::_normalize_text(e.get_verse(1, 1, QStringLiteral("uthmani")).value()),
                 QStringLiteral("بسم الله الرحمن الرحيم"));
        QCOMPARE(e.get_chapter_name(1), QStringLiteral("الفاتحة"));
        QCOMPARE(e.get_chapter_name(114), QStringLiteral("الناس"));
        QCOMPARE(e.get_surah_range(), std::make_pair(1, 114));
        QCOMPARE(e.get_verse_count(2), 286);
        QCOMPARE(e.get_verse_count(9), 129);
        // Without highlight words the listing gives one row per verse, in agreement with
        // get_verse_count(2).
        QCOMPARE(e.search_by_surah(2).size(), 286);
    }

    void known_search()
    {
        const auto found = m_engine->search_verses(QStringLiteral("لا ريب فيه"));
        // A lower bound is enough here, and it also ensures that the first() calls below have a
        // row to return.
        QVERIFY(found.rows.size() >= 10);
        QCOMPARE(found.rows.first().surah, 2);
        QCOMPARE(found.rows.first().ayah, 2);
        // Drawn in the light theme.
        QCOMPARE(Highlighter::in_theme(found.rows.first().text_simplified, false),
                 QStringLiteral("ذلك الكتاب <span style=\"font-weight: bold; color: #ff0000;\">"
                                "لا ريب فيه</span> هدى للمتقين"));
        // The pause marks between the words vanish; the blanks around them count as one.
        QCOMPARE(Highlighter::in_theme(found.rows.first().text_uthmani, false),
                 QStringLiteral("ذَٰلِكَ ٱلْكِتَـٰبُ <span style=\"font-weight: bold; color: #ff0000;\">"
                                "لَا رَيْبَ ۛ فِيهِ</span> ۛ هُدًى لِّلْمُتَّقِينَ"));
        // Typed with ordinary blanks, the Uthmani-derived normalized query still finds 1:1.
        const auto basmalah = m_engine->search_in_surah(QStringLiteral("بسم الله الرحمن الرحيم"), 1);
        // Restricted to surah 1, the phrase may match one verse only.
        QCOMPARE(basmalah.rows.size(), 1);
        // A zero width no-break space inside a word is not a mark: nothing matches it.
        QCOMPARE(m_engine->search_verses(QStringLiteral("ع") + QChar(0xFEFF) + QStringLiteral("ين"))
                     .rows.size(),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestRealCorpus)
#include "test_real_corpus.moc"
