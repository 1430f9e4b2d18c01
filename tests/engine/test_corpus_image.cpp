// The prepared corpus image: an engine that maps it answers exactly like one that reads the text
// files, and an image that does not match the text files is never used.
#include "fixture_corpus.h"
#include "models/search_engine.h"

#include <QtTest>

namespace {

const QString kRealText = QStringLiteral(NURVELO_TREE_ROOT "/resources/quran_text");

// The three text files of a folder copied into a new folder, without any image.
void copy_text(const QString &from, const QString &to)
{
    for (const char *name : {"chapters.txt", "uthmani.txt", "simplified.txt"}) {
        const QString file = QString::fromLatin1(name);
        QVERIFY(QFile::copy(from + QLatin1Char('/') + file, to + QLatin1Char('/') + file));
    }
}

// Rows as plain lines, to compare lists of them.
QStringList flat(const VerseResults &rows)
{
    QStringList lines;
    for (const VerseResult &r : rows)
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(r.surah)
                     .arg(r.ayah)
                     .arg(r.text_simplified, r.text_uthmani, r.chapter)
                     .arg(r.is_pinned);
    return lines;
}

void compare_engines(const SearchEngine &a, const SearchEngine &b)
{
    QCOMPARE(a.get_chapters_names(), b.get_chapters_names());
    QCOMPARE(a.get_surah_range(), b.get_surah_range());
    for (int surah = 0; surah <= 115; ++surah) {
        QCOMPARE(a.get_verse_count(surah), b.get_verse_count(surah));
        for (int ayah = 0; ayah <= a.get_verse_count(surah) + 1; ++ayah) {
            QCOMPARE(a.get_verse(surah, ayah), b.get_verse(surah, ayah));
            QCOMPARE(a.get_verse(surah, ayah, QStringLiteral("uthmani")),
                     b.get_verse(surah, ayah, QStringLiteral("uthmani")));
        }
    }
    // Every kind of query, both hamza modes, whole text and one surah.
    for (const QString &query :
         {QStringLiteral("الله"), QStringLiteral("@الله"), QStringLiteral("#الله"),
          QStringLiteral("%ون"), QStringLiteral("الرحمن%"), QStringLiteral("@إ"),
          QStringLiteral("قل هو"), QStringLiteral("ا")}) {
        const SearchEngine::SearchResult x = a.search_verses(query);
        const SearchEngine::SearchResult y = b.search_verses(query);
        QCOMPARE(x.total, y.total);
        QCOMPARE(flat(x.rows), flat(y.rows));
        QCOMPARE(flat(a.search_in_surah(query, 2).rows), flat(b.search_in_surah(query, 2).rows));
    }
    QCOMPARE(flat(a.search_by_surah(2, {QStringLiteral("الله")})),
             flat(b.search_by_surah(2, {QStringLiteral("الله")})));
    QCOMPARE(a.get_all_simplified_words(), b.get_all_simplified_words());
}

} // namespace

class TestCorpusImage : public QObject
{
    Q_OBJECT

private slots:
    void real_image_answers_like_the_text()
    {
        QVERIFY(QFile::exists(kRealText + QStringLiteral("/corpus.image")));
        QTemporaryDir plain;
        copy_text(kRealText, plain.path());
        const SearchEngine from_image = SearchEngine::from_folder(kRealText);
        const SearchEngine from_text = SearchEngine::from_folder(plain.path());
        compare_engines(from_image, from_text);
    }

    // A fixture with a replaced verse, a verse only in one script and a supplementary character.
    void image_is_used_only_while_it_matches_the_text()
    {
        FixtureCorpus corpus(
            QStringLiteral("الفاتحة\nالبقرة\n"),
            QStringLiteral("1|1|بِسْمِ ٱللَّهِ\n1|2|قديم\n1|2|ٱلْحَمْدُ لِلَّهِ\n2|1|الٓمٓ\n"),
            QStringLiteral("1|1|بسم الله\n1|2|الحمد لله\n2|2|ذلك \U0001D400 الكتاب\n"));
        const QString dir = corpus.text_dir();
        const QString image = dir + QStringLiteral("/corpus.image");
        SearchEngine::from_folder(dir).save_image(image);
        {
            const SearchEngine mapped = SearchEngine::from_folder(dir);
            QTemporaryDir plain;
            copy_text(dir, plain.path());
            compare_engines(mapped, SearchEngine::from_folder(plain.path()));
            QCOMPARE(mapped.get_verse(1, 2, QStringLiteral("uthmani")).value(),
                     QStringLiteral("ٱلْحَمْدُ لِلَّهِ"));
        }

        // The image is what is read while it matches: a change inside it shows.
        QFile file(image);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The simplified texts come before their normalized forms.
        const QByteArray utf16(reinterpret_cast<const char *>(QStringLiteral("الحمد").utf16()),
                               2 * 5);
        const int at = bytes.indexOf(utf16);
        QVERIFY(at > 0);
        bytes[at] = char(0x2A); // the low byte of the alef: U+0627 becomes U+062A
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        file.close();
        QCOMPARE(SearchEngine::from_folder(dir).get_verse(1, 2).value(),
                 QString(QChar(0x062A)) + QStringLiteral("لحمد لله"));

        // Once a text file changes, the image no longer counts: first a word changed for one
        // of the same length (the file keeps its size), then a line dropped.
        const QString simplified = dir + QStringLiteral("/simplified.txt");
        const qint64 size = QFileInfo(simplified).size();
        FixtureCorpus::write(simplified,
                             QStringLiteral("1|1|بسم الله\n1|2|الشكر لله\n2|2|ذلك \U0001D400 الكتاب\n"));
        QCOMPARE(QFileInfo(simplified).size(), size);
        const SearchEngine same_size = SearchEngine::from_folder(dir);
        QCOMPARE(same_size.get_verse(1, 2).value(), QStringLiteral("الشكر لله"));
        QCOMPARE(same_size.search_verses(QStringLiteral("الشكر")).total, 1);
        FixtureCorpus::write(simplified, QStringLiteral("1|1|بسم الله\n1|2|الشكر لله\n"));
        const SearchEngine changed = SearchEngine::from_folder(dir);
        QCOMPARE(changed.get_verse(1, 2).value(), QStringLiteral("الشكر لله"));
        QVERIFY(!changed.get_verse(2, 2));
    }

    void damaged_image_is_passed_over()
    {
        FixtureCorpus corpus(QStringLiteral("الفاتحة\n"), QStringLiteral("1|1|بِسْمِ ٱللَّهِ\n"),
                             QStringLiteral("1|1|بسم الله\n"));
        const QString dir = corpus.text_dir();
        const QString image = dir + QStringLiteral("/corpus.image");
        SearchEngine::from_folder(dir).save_image(image);
        QFile file(image);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        file.close();
        // Cut short anywhere after the header, and counts that run past the end.
        for (const int size : {16, 100, int(whole.size()) - 3}) {
            FixtureCorpus::write(image, QString()); // emptied, then the damaged bytes
            QFile cut(image);
            QVERIFY(cut.open(QIODevice::WriteOnly));
            cut.write(whole.left(size));
            cut.close();
            const SearchEngine e = SearchEngine::from_folder(dir);
            QCOMPARE(e.get_verse(1, 1).value(), QStringLiteral("بسم الله"));
            QCOMPARE(e.search_verses(QStringLiteral("الله")).total, 1);
        }
        // The last array (two starts of the hamza forms) claims far more items than follow.
        QByteArray huge = whole;
        huge.replace(int(whole.size()) - 12, 4, QByteArray(4, char(0x7F)));
        QFile bad(image);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(huge);
        bad.close();
        QCOMPARE(SearchEngine::from_folder(dir).get_verse(1, 1).value(),
                 QStringLiteral("بسم الله"));
    }
};

QTEST_GUILESS_MAIN(TestCorpusImage)
#include "test_corpus_image.moc"
