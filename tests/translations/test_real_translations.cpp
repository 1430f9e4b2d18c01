// Checks the translations generated from the pinned package, as the program ships them.
#include "models/search_engine.h"
#include "models/translations/text_folding.h"
#include "models/translations/translation.h"
#include "models/translations/translation_library.h"

#include <QtTest>

namespace {

// Returns an empty list when the file cannot be opened, so a missing file shows up as a size of 0
// where 6236 is expected. The file is opened without the Text flag and split on the newline alone,
// so a carriage return stays in the line for the caller to detect. Skipping empty parts keeps the
// final newline from adding an entry.
QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The macro must expand to a string literal, since it is joined to the one beside it. The closing
// slash lets callers append a relative path directly.
const QString kRoot = QStringLiteral(NURVELO_TREE_ROOT "/resources/");

} // namespace

// The slots share one library rooted at the source tree, and several also read the raw files
// beside it to compare the two. Expected wording, codes and verse counts are written out here, so
// a change in the translation data can require a change in these values.
class TestRealTranslations : public QObject
{
    Q_OBJECT
    TranslationLibrary m_library{ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT))};

private slots:
    void catalogue()
    {
        const TranslationInfos infos = m_library.catalogue();
        // The comparison covers order as well as content: the transliteration comes after the
        // language codes, not in its alphabetical place.
        QCOMPARE(m_library.codes(),
                 (QStringList{QStringLiteral("bn"), QStringLiteral("en"), QStringLiteral("es"),
                              QStringLiteral("fr"), QStringLiteral("id"), QStringLiteral("ru"),
                              QStringLiteral("sv"), QStringLiteral("tr"), QStringLiteral("ur"),
                              QStringLiteral("zh"), QStringLiteral("transliteration")}));
        for (const TranslationInfo &info : infos) {
            QVERIFY2(!info.name.isEmpty() && !info.translator.isEmpty() && !info.source.isEmpty(),
                     qPrintable(info.code));
            QCOMPARE(info.licence, QStringLiteral("CC BY-SA 4.0"));
            // Checks both directions: Urdu must be flagged right to left, and any other entry must
            // not be.
            QCOMPARE(info.right_to_left, info.code == QStringLiteral("ur"));
        }
        QCOMPARE(m_library.find(QStringLiteral("fr"))->name, QStringLiteral("Français"));
        QCOMPARE(m_library.find(QStringLiteral("ur"))->name, QStringLiteral("اردو"));
        QCOMPARE(m_library.find(QStringLiteral("zh"))->source,
                 QStringLiteral("The Noble Qur'an Encyclopedia"));
    }

    // Every file holds one line per verse, in the order of the Uthmani text.
    void files_line_up_with_the_text()
    {
        QStringList order;
        // Keeps the first two fields as the key, so "2|255|text" becomes "2|255".
        for (const QString &line : lines(kRoot + QStringLiteral("quran_text/uthmani.txt")))
            order << line.section(QLatin1Char('|'), 0, 1);
        QCOMPARE(order.size(), 6236);
        for (const QString &code : m_library.codes()) {
            const QStringList file = lines(kRoot + QStringLiteral("translations/%1.txt").arg(code));
            // A failed QCOMPARE returns from the slot, so the loop below never indexes past the
            // end of the order list.
            QCOMPARE(file.size(), 6236);
            for (int i = 0; i < file.size(); ++i) {
                QCOMPARE(file.at(i).section(QLatin1Char('|'), 0, 1), order.at(i));
                QVERIFY2(!file.at(i).contains(QLatin1Char('\r')), qPrintable(code));
            }
            QCOMPARE(m_library.get(code)->size(), 6236);
        }
    }

    void known_verses_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // Each string is the full expected text of 112:1, so a quotation mark left open in it is
        // part of the value compared.
        QTest::newRow("bn") << "bn" << "বলুন, তিনি আল্লাহ, এক";
        QTest::newRow("en") << "en" << "Say, \"He is Allah, [who is] One";
        QTest::newRow("es") << "es" << "Di: \"Él es Al-lah, Uno";
        QTest::newRow("fr") << "fr" << "Dis: «Il est Allah, Unique";
        QTest::newRow("id") << "id" << "Katakanlah (Muhammad), \"Dialah Allah, Yang Maha Esa";
        QTest::newRow("ru") << "ru" << "Скажи: «Он - Аллах Единый";
        QTest::newRow("sv") << "sv" << "SÄG: \"Han är Gud - En";
        QTest::newRow("tr") << "tr" << "De ki: O Allah bir tektir";
        QTest::newRow("ur") << "ur" << "کہو، وہ اللہ ہے، یکتا";
        QTest::newRow("zh") << "zh" << "你说：“他是安拉，是独一的主；";
        QTest::newRow("transliteration") << "transliteration" << "Qul huwa Allahu ahadun";
    }
    void known_verses()
    {
        QFETCH(QString, code);
        QTEST(m_library.get(code)->text(112, 1), "text");
    }

    void english_verse_and_search()
    {
        const auto english = m_library.get(QStringLiteral("en"));
        QCOMPARE(english->text(2, 2),
                 QStringLiteral("This is the Book about which there is no doubt, a guidance for "
                                "those conscious of Allah"));
        const TranslationSearchResult found = english->search(QStringLiteral("mercy"));
        QVERIFY(found.matches.size() > 50);
        // The total counts occurrences, and a verse can hold several, so it may exceed the number
        // of matching verses.
        QVERIFY(found.total >= found.matches.size());
        int spans = 0;
        std::pair<int, int> previous{0, 0};
        for (const TranslationMatch &match : found.matches) {
            // Pairs compare by surah, then ayah, so (2, 286) comes before (3, 1). Being strictly
            // greater rules out a repeated verse as well as a wrong order.
            QVERIFY(std::pair(match.surah, match.ayah) > previous);
            previous = {match.surah, match.ayah};
            const QStringView text = english->text_view(match.surah, match.ayah);
            // Span offsets index the unfolded verse text, with the end exclusive. Folding the
            // slice lets "Mercy" pass as "mercy".
            for (const TranslationSpan &span : match.spans)
                QCOMPARE(text_folding::fold(text.mid(span.start, span.end - span.start)),
                         QStringLiteral("mercy"));
            spans += match.spans.size();
        }
        QCOMPARE(qint64(spans), found.total);

        // The book of 2:2, as a whole word in surah 2 only.
        const TranslationSearchResult book = english->search(QStringLiteral("#Book"), 2);
        QVERIFY(!book.matches.isEmpty());
        QCOMPARE(book.matches.first().ayah, 2);
        for (const TranslationMatch &match : book.matches)
            QCOMPARE(match.surah, 2);
    }

    // A word typed as a keyboard writes it finds what the file writes in another form.
    void typed_forms_find_the_written_ones_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // The typed form writes the middle letter as U+09AF plus the nukta U+09BC, the file as the
        // single U+09DF: four code points against three, which a plain comparison would not match.
        QTest::newRow("bengali nukta letter") << "bn" << "\u09A6\u09AF\u09BC\u09BE"
                                              << "\u09A6\u09DF\u09BE";
        // Arabic kaf and yeh (U+0643, U+064A) are typed where Urdu text has U+06A9 and U+06CC.
        QTest::newRow("urdu from an arabic keyboard") << "ur" << "\u0643\u064A"
                                                      << "\u06A9\u06CC";
    }
    void typed_forms_find_the_written_ones()
    {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        const auto translation = m_library.get(code);
        const TranslationSearchResult found = translation->search(typed);
        // Without this lower bound, two searches that both found nothing would pass the equality
        // checks below.
        QVERIFY(found.matches.size() > 100);
        QCOMPARE(found.matches.size(), translation->search(written).matches.size());
        QCOMPARE(found.total, translation->search(written).total);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRealTranslations)
#include "test_real_translations.moc"
