// The build-time conversion of the translation package, run on small fixture packages: what it
// writes, and the message that stops the build when a verse is missing, extra or misplaced.
#include "../engine/fixture_corpus.h"

#include <QtTest>

namespace {

struct Verse
{
    int surah;
    int ayah;
    QString text;
};

// Kept in the order the catalogue is expected to have. Tests also rely on the positions: index 1
// is English and index 8 is Urdu.
const QStringList kCodes = {QStringLiteral("bn"), QStringLiteral("en"), QStringLiteral("es"),
                            QStringLiteral("fr"), QStringLiteral("id"), QStringLiteral("ru"),
                            QStringLiteral("sv"), QStringLiteral("tr"), QStringLiteral("ur"),
                            QStringLiteral("zh"), QStringLiteral("transliteration")};

// One credit line for each of the ten languages; the transliteration has none. The wording up to
// the comma after the translator's name matters, as the test of a changed credit shows.
const QString kReadme = QStringLiteral(
    "## Data Source\n"
    "* The Bengali translation is authored by Muhiuddin Khan, and it's sourced from x.\n"
    "* The English translation is authored by Umm Muhammad (Saheeh International), and ...\n"
    "* The Spanish translation is authored by Muhammad Isa García, and ...\n"
    "* The French translation is authored by Muhammad Hamidullah, and ...\n"
    "* The Indonesian translation is authored by Indonesian Islamic Affairs Ministry, and ...\n"
    "* The Russian translation is authored by Elmir Kuliev, and ...\n"
    "* The Swedish translation is authored by Knut Bernström, and ...\n"
    "* The Turkish translation is authored by Turkish Directorate of Religious Affairs, and ...\n"
    "* The Urdu translation is authored by Abul A'la Maududi, and ...\n"
    "* The Chinese translation is authored by Muhammad Makin, and ...\n");

// Has the same keys in the same order as the uthmani.txt that convert() writes: 1:1, 1:2 and 2:1.
// Change both together, or the good files will be refused.
const QList<Verse> kGood = {{1, 1, QStringLiteral("one")},
                            {1, 2, QStringLiteral("two")},
                            {2, 1, QStringLiteral("three")}};

// A package file: surah objects holding their verses, in the order given.
QString package_json(const QList<Verse> &verses, const QString &field)
{
    QJsonArray surahs;
    QJsonObject surah;
    QJsonArray list;
    // Stores the surah collected so far and empties the list for the next one. With an empty list
    // it adds nothing, so the call before the first verse is harmless.
    const auto close = [&] {
        if (!list.isEmpty()) {
            surah.insert(QStringLiteral("verses"), list);
            surahs.append(surah);
        }
        list = {};
    };
    for (const Verse &verse : verses) {
        // Starts a new object whenever the surah number changes. Only neighbours are grouped: 1:1,
        // 1:2, 2:1 gives two objects, while 1:1, 2:1, 1:2 would give three, so a wrong order
        // survives into the file.
        if (list.isEmpty() || surah.value(QStringLiteral("id")).toInt() != verse.surah) {
            close();
            surah = {{QStringLiteral("id"), verse.surah}};
        }
        // The "text" value is a decoy: if the tool read it in place of the given field, "ignored"
        // would turn up in the output.
        list.append(QJsonObject{{QStringLiteral("id"), verse.ayah},
                                {QStringLiteral("text"), QStringLiteral("ignored")},
                                {field, verse.text}});
    }
    // The loop closes a surah only when the next one starts, so the last one has to be closed
    // here.
    close();
    return QString::fromUtf8(QJsonDocument(surahs).toJson());
}

} // namespace

// Lets QTest carry a verse list as a data column. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(QList<Verse>)

class TestTranslationConvert : public QObject
{
    Q_OBJECT

    // Writes a package whose English file holds `english` (the others are good), runs the tool
    // and gives its exit status, error text and output folder.
    int convert(const QTemporaryDir &dir, const QList<Verse> &english, QString *error,
                const QString &readme = kReadme)
    {
        const QString dist = dir.filePath(QStringLiteral("package/package/dist/"));
        // Also creates package/package, the folder that README.md is written to next. The out
        // folder is left for the tool to create.
        QDir().mkpath(dist);
        FixtureCorpus::write(dir.filePath(QStringLiteral("package/package/README.md")), readme);
        for (const QString &code : kCodes) {
            // The transliteration file keeps its verses under a field name of its own; the other
            // files share "translation".
            const QString field = code == QStringLiteral("transliteration")
                ? QStringLiteral("transliteration")
                : QStringLiteral("translation");
            FixtureCorpus::write(dist + QStringLiteral("quran_%1.json").arg(code),
                                 package_json(code == QStringLiteral("en") ? english : kGood, field));
        }
        // The reference that the package is checked against: three verses, of which only the keys
        // matter to these tests.
        FixtureCorpus::write(dir.filePath(QStringLiteral("uthmani.txt")),
                             QStringLiteral("1|1|a\n1|2|b\n2|1|c\n"));
        QProcess tool;
        tool.start(QStringLiteral(TRANSLATION_CONVERT),
                   {dir.filePath(QStringLiteral("package")), dir.filePath(QStringLiteral("uthmani.txt")),
                    dir.filePath(QStringLiteral("out"))});
        // Also false when the tool could not be started. The tests expect 0 or 1, so -1 fails them
        // all, and the error text is then left as it was.
        if (!tool.waitForFinished(60000))
            return -1;
        *error = QString::fromUtf8(tool.readAllStandardError());
        return tool.exitCode();
    }

    static QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void writes_lines_and_catalogue()
    {
        QTemporaryDir dir;
        QString error;
        // One case for each kind of line break: "\n", "\r\n" and the Unicode line separator
        // U+2028. The last verse holds outer blanks, a tab and a '|', which must survive.
        const QList<Verse> english = {{1, 1, QStringLiteral("Line one\nline two")},
                                      {1, 2, QStringLiteral("a\r\nb\u2028c")},
                                      {2, 1, QStringLiteral("  kept | as it is\t")}};
        QCOMPARE(convert(dir, english, &error), 0);
        QCOMPARE(error, QString());
        // Each break becomes a single space, "\r\n" included, so a verse stays on one line. Since
        // a text may hold '|' itself, only the first two bars of a line separate fields.
        QCOMPARE(read(dir.filePath(QStringLiteral("out/en.txt"))),
                 QStringLiteral("1|1|Line one line two\n1|2|a b c\n2|1|  kept | as it is\t\n"));
        QCOMPARE(read(dir.filePath(QStringLiteral("out/transliteration.txt"))),
                 QStringLiteral("1|1|one\n1|2|two\n2|1|three\n"));
        const QStringList catalogue
            = read(dir.filePath(QStringLiteral("out/catalogue.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Checked first so that the fixed indexes below are within the list.
        QCOMPARE(catalogue.size(), kCodes.size());
        for (int i = 0; i < kCodes.size(); ++i)
            QCOMPARE(catalogue.at(i).section(QLatin1Char('|'), 0, 0), kCodes.at(i));
        // The fields are code, name, translator, source, licence and writing direction.
        QCOMPARE(catalogue.at(1),
                 QStringLiteral("en|English|Umm Muhammad (Saheeh International)|Tanzil Project|CC BY-SA 4.0|ltr"));
        QCOMPARE(catalogue.at(8), QStringLiteral("ur|اردو|Abul A'la Maududi|Tanzil Project|CC BY-SA 4.0|rtl"));
    }

    void refuses_wrong_verses_data()
    {
        QTest::addColumn<QList<Verse>>("english");
        QTest::addColumn<QString>("message");
        // The text is a filler, because most rows differ only in which keys appear and in what
        // order.
        const Verse v11{1, 1, QStringLiteral("x")};
        const Verse v12{1, 2, QStringLiteral("x")};
        const Verse v21{2, 1, QStringLiteral("x")};
        // 1:2 is expected second but 2:1 is found. As 1:2 appears nowhere in the file, it is
        // reported as missing rather than misplaced.
        QTest::newRow("missing inside") << QList<Verse>{v11, v21}
                                        << "quran_en.json: verse 1:2 is missing (2:1 stands in its place)";
        QTest::newRow("missing at the end") << QList<Verse>{v11, v12}
                                            << "quran_en.json: verse 2:1 is missing (the file ends after 2 of 3 verses)";
        // Here the unexpected verse is unknown to the text, so it is named as extra and 2:1 is not
        // called missing.
        QTest::newRow("extra inside") << QList<Verse>{v11, v12, {1, 3, QStringLiteral("x")}, v21}
                                      << "quran_en.json: extra verse 1:3, which the text does not have";
        QTest::newRow("extra at the end") << QList<Verse>{v11, v12, v21, {2, 2, QStringLiteral("x")}}
                                          << "quran_en.json: extra verse 2:2 after the last verse 2:1 of the text";
        // The first mismatch is 1:2 in first place, yet the message names 1:1, the verse that
        // comes too late.
        QTest::newRow("swapped") << QList<Verse>{v12, v11, v21}
                                 << "quran_en.json: verse 1:1 is out of order (it comes after 1:2)";
        // The second 1:1 stands where 1:2 is expected, but a key already seen is reported as a
        // repeat and not as a missing 1:2.
        QTest::newRow("twice") << QList<Verse>{v11, v11, v12, v21}
                               << "quran_en.json: verse 1:1 appears twice";
        // The keys are right in this row and the next, so only the content can be refused. Blanks
        // and line breaks alone count as no text.
        QTest::newRow("no text") << QList<Verse>{v11, {1, 2, QStringLiteral(" \n ")}, v21}
                                 << "quran_en.json: verse 1:2 has no text";
        QTest::newRow("markup") << QList<Verse>{v11, {1, 2, QStringLiteral("<b>x</b>")}, v21}
                                << "quran_en.json: verse 1:2 holds '<' or '>'";
    }
    void refuses_wrong_verses()
    {
        QFETCH(QList<Verse>, english);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString error;
        QCOMPARE(convert(dir, english, &error), 1);
        // Compares the whole error output, so the tool must stop at one message and print nothing
        // else.
        QCOMPARE(error, QStringLiteral("translation_convert: ") + message + QLatin1Char('\n'));
    }

    void refuses_a_changed_credit()
    {
        QTemporaryDir dir;
        QString error;
        QString readme = kReadme;
        // Alters one credit in a copy, while the verses stay good, so the README is the only
        // reason left to refuse the package.
        readme.replace(QStringLiteral("Elmir Kuliev"), QStringLiteral("Someone Else"));
        QCOMPARE(convert(dir, kGood, &error, readme), 1);
        // Looks only for the expected credit within the message, so the wording around it may
        // change.
        QVERIFY2(error.contains(QStringLiteral("The Russian translation is authored by Elmir Kuliev,")),
                 qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestTranslationConvert)
#include "test_translation_convert.moc"
