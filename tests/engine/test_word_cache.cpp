/*
 * Checks which distinct words a search engine lists, in what order, and how the shared word cache
 * fills itself from a file or from an engine. Each test builds a small corpus folder, points an
 * engine at it and, except in the ordering test, asks QuranWordCache::instance() for the words.
 * That instance stays the same whichever engine is passed, so cleanup() resets it after each test;
 * otherwise the next test would see the previous folder's words.
 */
#include "fixture_corpus.h"
#include "models/quran_word_cache.h"
#include "models/search_engine.h"

#include <QtTest>

namespace {

// "ب" three times, "ا" and "ج" twice each (a tie in code-point order), "د" once.
const QString kSimplified = QStringLiteral("1|1|ب ج ا\n1|2|بَ ا ج\n1|3|ب د\n");
// The second verse writes ب with a vowel mark. It must count as the bare letter: with only two
// plain ones, ب would tie with ا and sort after it.
const QStringList kExpected{QStringLiteral("ب"), QStringLiteral("ا"), QStringLiteral("ج"),
                            QStringLiteral("د")};

} // namespace

class TestWordCache : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QuranWordCache::_reset(); }

    void word_list_order()
    {
        FixtureCorpus fixture(QStringLiteral("x\n"), kSimplified, kSimplified);
        const SearchEngine engine(ResourceLayout::development_at(fixture.root()));
        QCOMPARE(engine.get_all_simplified_words(), kExpected);
        // The limit falls inside the tie: ب and ا stay, ج with the same count is cut.
        QCOMPARE(engine.get_common_words(2), kExpected.mid(0, 2));
    }

    void regenerates_a_missing_cache_and_shares_the_list()
    {
        FixtureCorpus fixture(QStringLiteral("x\n"), kSimplified, kSimplified);
        FixtureCorpus other(QStringLiteral("y\n"), QStringLiteral("1|1|ي\n"), QStringLiteral("1|1|ي\n"));
        const SearchEngine engine(ResourceLayout::development_at(fixture.root()));
        const SearchEngine other_engine(ResourceLayout::development_at(other.root()));

        QCOMPARE(QuranWordCache::instance(engine).words(), kExpected);
        QFile file(fixture.root() + QStringLiteral("/models/quran_words.cache"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), kExpected.join(QLatin1Char('\n')));
        // A later caller gets the same list, whatever engine it passes.
        QCOMPARE(&QuranWordCache::instance(other_engine), &QuranWordCache::instance(engine));
        QCOMPARE(QuranWordCache::instance(other_engine).words(), kExpected);
    }

    void reads_an_existing_cache_as_it_is()
    {
        FixtureCorpus fixture(QStringLiteral("x\n"), kSimplified, kSimplified);
        // Neither word occurs in the corpus, so a list rebuilt from the engine could not pass for
        // this one.
        FixtureCorpus::write(fixture.root() + QStringLiteral("/models/quran_words.cache"),
                             QStringLiteral("زيد\nعمرو"));
        const SearchEngine engine(ResourceLayout::development_at(fixture.root()));
        QCOMPARE(QuranWordCache::instance(engine).words(),
                 (QStringList{QStringLiteral("زيد"), QStringLiteral("عمرو")}));
    }

    void unwritable_folder_leaves_no_words()
    {
        FixtureCorpus fixture(QStringLiteral("x\n"), kSimplified, kSimplified);
        const QString models = fixture.root() + QStringLiteral("/models");
        QVERIFY(QDir(models).removeRecursively()); // nowhere to write the cache
        const SearchEngine engine(ResourceLayout::development_at(fixture.root()));
        // Must be registered before the call that warns. The test also fails if the warning never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cache regeneration failed: .+")));
        QVERIFY(QuranWordCache::instance(engine).words().isEmpty());
    }

    void invalid_utf8_falls_back_to_common_words()
    {
        FixtureCorpus fixture(QStringLiteral("x\n"), kSimplified, kSimplified);
        const QString path = fixture.root() + QStringLiteral("/models/quran_words.cache");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 0xC3 starts a two-byte UTF-8 sequence, and 0x28 is not a continuation byte, so decoding
        // must fail.
        file.write("\xc3\x28 broken");
        file.close();
        const SearchEngine engine(ResourceLayout::development_at(fixture.root()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Word cache error: .+")));
        QCOMPARE(QuranWordCache::instance(engine).words(), engine.get_common_words());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("\xc3\x28 broken")); // nothing written over it
    }
};

QTEST_GUILESS_MAIN(TestWordCache)
#include "test_word_cache.moc"
