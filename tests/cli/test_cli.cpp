/*
 * Checks the command-line program for its output text, error text and exit status. The slots
 * mostly call CliApp::run in process, through a helper that adds the test corpus, and read the two
 * byte arrays it fills. Where the process itself matters (raw argument bytes, real streams,
 * finding the shipped text), they start the built executable with QProcess. The corpus is made
 * once in initTestCase, which Qt Test runs first, and is then shared; tests that need a store make
 * their own in a temporary folder.
 */
#include "../engine/fixture_corpus.h"
#include "../store/lookalike_stores.h"
#include "cli/cli_app.h"
#include "cli/cli_output.h"
#include "models/database/db_manager.h"

#include <QtTest>

namespace {

// The whole corpus is three verses, as surah|ayah|text, in two scripts and one translation. Counts
// in the tests below follow from these lines, so changing a word here changes expected numbers
// there.
const QString kUthmani = QStringLiteral("1|1|بِسْمِ ٱللَّهِ\n1|2|قُلْ هُوَ ٱللَّهُ\n2|1|الٓمٓ\n");
const QString kSimplified = QStringLiteral("1|1|بسم الله\n1|2|قل هو الله\n2|1|الم\n");
// "God" occurs once in 1:1 and twice in 1:2, which lets a test tell occurrences from verses. The
// accent in "Óne" is there for the search without accents.
const QString kEnglish = QStringLiteral("1|1|In the name of God\n1|2|Say: He is God, the Óne God\n"
                                        "2|1|Alif, Lam, Mim\n");
// The opening tag around a match in the default colours. The dark variant is written out where it
// is tested.
const QString kMark = QStringLiteral("<span style=\"font-weight: bold; color: #ff0000;\">");

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
    QScopedPointer<FixtureCorpus> m_fixture;

    // Takes the arguments by value because it appends to them. The --corpus pair comes last, so it
    // also follows options left without a value. It stands outside the slots section, since Qt
    // Test would otherwise run it as a test.
    int run(QStringList args, QByteArray &out, QByteArray &err)
    {
        args << QStringLiteral("--corpus") << m_fixture->text_dir();
        return CliApp::run(args, out, err);
    }

private slots:
    void initTestCase()
    {
        m_fixture.reset(new FixtureCorpus(QStringLiteral("الفاتحة\nالبقرة\n"), kUthmani, kSimplified));
        // The translations lie beside the text, as in the program's own folders.
        const QString translations = m_fixture->root() + QStringLiteral("/resources/translations/");
        QDir().mkpath(translations);
        // One line for each translation: code, name, translator, source, licence and direction.
        // The listing and the "known codes" messages keep the order of these lines.
        FixtureCorpus::write(translations + QStringLiteral("catalogue.txt"),
                             QStringLiteral("en|English|Someone|Somewhere|CC BY-SA 4.0|ltr\n"
                                            "ur|اردو|Other|There|CC BY-SA 4.0|rtl\n"));
        FixtureCorpus::write(translations + QStringLiteral("en.txt"), kEnglish);
        FixtureCorpus::write(translations + QStringLiteral("ur.txt"),
                             QStringLiteral("1|1|ایک\n1|2|دو\n2|1|تین\n"));
    }

    void translations_listing()
    {
        QByteArray out, err;
        // The listing prints the catalogue's fields separated by tabs. The second run reuses both
        // arrays and is compared exactly, so each run must replace their content and not append to
        // it.
        QCOMPARE(run({QStringLiteral("translations")}, out, err), 0);
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral("en\tEnglish\tSomeone\tSomewhere\tCC BY-SA 4.0\tltr\n"
                                "ur\tاردو\tOther\tThere\tCC BY-SA 4.0\trtl\n"));
        QCOMPARE(run({QStringLiteral("translations"), QStringLiteral("--json")}, out, err), 0);
        // Compared as text and not parsed, since the order of the members and the space after each
        // colon and comma are part of what is fixed here.
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral("[{\"code\": \"en\", \"name\": \"English\", \"translator\": \"Someone\", "
                                "\"source\": \"Somewhere\", \"licence\": \"CC BY-SA 4.0\", \"direction\": "
                                "\"ltr\"}, {\"code\": \"ur\", \"name\": \"اردو\", \"translator\": \"Other\", "
                                "\"source\": \"There\", \"licence\": \"CC BY-SA 4.0\", \"direction\": "
                                "\"rtl\"}]\n"));
    }

    // --translation adds a line under each verse, or "translation" as the last member of each
    // JSON row; without it nothing of the output changes.
    void translation_under_verses()
    {
        QByteArray out, err;
        QCOMPARE(run({QStringLiteral("surah"), QStringLiteral("1"), QStringLiteral("--translation"),
                      QStringLiteral("en")},
                     out, err),
                 0);
        // A translation line is indented by two spaces. A surah listing searches for nothing, so
        // the summary counts 0 occurrences.
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral("1:1 بسم الله\n  In the name of God\n1:2 قل هو الله\n"
                                "  Say: He is God, the Óne God\n2 verses, 0 occurrences\n"));
        // The value may be joined with "=" or follow as its own argument; the run above used the
        // second form.
        QCOMPARE(run({QStringLiteral("search"), QStringLiteral("الله"), QStringLiteral("--translation=ur")},
                     out, err),
                 0);
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral("1:1 بسم الله\n  ایک\n1:2 قل هو الله\n  دو\n2 verses, 2 occurrences\n"));

        const QStringList context = {QStringLiteral("context"), QStringLiteral("2"), QStringLiteral("1"),
                                     QStringLiteral("--json")};
        QCOMPARE(run(context + QStringList{QStringLiteral("--translation"), QStringLiteral("en")}, out, err), 0);
        const QJsonArray rows = QJsonDocument::fromJson(out).object().value(QStringLiteral("rows")).toArray();
        // Surah 2 has a single verse here, and the context of 2:1 does not reach back into surah
        // 1.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toObject().value(QStringLiteral("translation")).toString(),
                 QStringLiteral("Alif, Lam, Mim"));
        // Parsing loses the order of members, so the raw bytes are searched to show that
        // "translation" comes last, right before the closing brace.
        QVERIFY(out.contains("\"chapter\": \"البقرة\", \"translation\": \"Alif, Lam, Mim\"}"));

        for (const QStringList &args :
             {context, QStringList{QStringLiteral("search"), QStringLiteral("الله"), QStringLiteral("--json")},
              QStringList{QStringLiteral("surah"), QStringLiteral("1")}}) {
            QCOMPARE(run(args, out, err), 0);
            // "God" occurs in the English file alone, and a newline with two spaces is how a
            // translation line begins, so either one would betray a translation that was not asked
            // for.
            QVERIFY2(!out.contains("translation") && !out.contains("God") && !out.contains("\n  "),
                     out.constData());
        }
    }

    void translation_search()
    {
        QByteArray out, err;
        QCOMPARE(run({QStringLiteral("search"), QStringLiteral("GOD"), QStringLiteral("--in"),
                      QStringLiteral("en"), QStringLiteral("--json")},
                     out, err),
                 0);
        const QJsonObject doc = QJsonDocument::fromJson(out).object();
        // The total counts occurrences and not rows: one in 1:1 and two in 1:2 make 3, while two
        // rows come back. "GOD" finds "God", so case is ignored.
        QCOMPARE(doc.value(QStringLiteral("total")).toInt(), 3);
        const QJsonArray rows = doc.value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 2);
        const QJsonObject second = rows.at(1).toObject();
        QCOMPARE(second.value(QStringLiteral("surah")).toInt(), 1);
        QCOMPARE(second.value(QStringLiteral("ayah")).toInt(), 2);
        // The match is in the translation, so both Arabic texts come back without marks.
        QCOMPARE(second.value(QStringLiteral("text_simplified")).toString(), QStringLiteral("قل هو الله"));
        QCOMPARE(second.value(QStringLiteral("text_uthmani")).toString(), QStringLiteral("قُلْ هُوَ ٱللَّهُ"));
        QCOMPARE(second.value(QStringLiteral("chapter")).toString(), QStringLiteral("الفاتحة"));
        // QString::arg fills both %1 places, one for each "God" in the verse.
        QCOMPARE(second.value(QStringLiteral("translation")).toString(),
                 QStringLiteral("Say: He is %1God</span>, the Óne %1God</span>").arg(kMark));

        // Plain, a whole word without accents, in one surah, in the dark theme's colour.
        QCOMPARE(run({QStringLiteral("search"), QStringLiteral("#one"), QStringLiteral("--in"),
                      QStringLiteral("en"), QStringLiteral("--surah"), QStringLiteral("1")},
                     out, err),
                 0);
        // "#one" finds "Óne" as a whole word. The plain output shows the translation without tags
        // and needs no --translation to do so.
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral(
                     "1:2 قل هو الله\n  Say: He is God, the Óne God\n1 verse, 1 occurrence\n"));
        // Naming the same code for --in and --translation is allowed, and the match stays marked.
        // Two different codes are refused, as a row of refusals_data shows.
        QCOMPARE(run({QStringLiteral("search"), QStringLiteral("mim"), QStringLiteral("--in"),
                      QStringLiteral("en"), QStringLiteral("--dark"), QStringLiteral("--json"),
                      QStringLiteral("--translation"), QStringLiteral("en")},
                     out, err),
                 0);
        QCOMPARE(QJsonDocument::fromJson(out)
                     .object()
                     .value(QStringLiteral("rows"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("translation"))
                     .toString(),
                 QStringLiteral("Alif, Lam, <span style=\"font-weight: bold; color: #FFFF00;\">Mim</span>"));
        // A search without a match is a normal result: status 0 and a summary of zeros, with
        // nothing on the error side to expect.
        QCOMPARE(run({QStringLiteral("search"), QStringLiteral("god"), QStringLiteral("--in"),
                      QStringLiteral("en"), QStringLiteral("--surah"), QStringLiteral("2")},
                     out, err),
                 0);
        QCOMPARE(out, QByteArray("0 verses, 0 occurrences\n"));
    }

    void json_search()
    {
        QByteArray out, err;
        QCOMPARE(run({QStringLiteral("search"), QStringLiteral("الله"), QStringLiteral("--json")}, out, err), 0);
        QVERIFY(out.contains("\"text_simplified\": \"بسم <span")); // UTF-8, not escaped
        const QJsonObject doc = QJsonDocument::fromJson(out).object();
        // One occurrence in each of the verses 1:1 and 1:2, so here total and row count are both
        // 2.
        QCOMPARE(doc.value(QStringLiteral("total")).toInt(), 2);
        const QJsonArray rows = doc.value(QStringLiteral("rows")).toArray();
        QCOMPARE(rows.size(), 2);
        const QJsonObject row = rows.at(1).toObject();
        QCOMPARE(row.value(QStringLiteral("surah")).toInt(), 1);
        QCOMPARE(row.value(QStringLiteral("ayah")).toInt(), 2);
        QCOMPARE(row.value(QStringLiteral("chapter")).toString(), QStringLiteral("الفاتحة"));
        // The matched word ends the verse, so the text must end with the closing tag. The query
        // has no vowel signs, yet it is also marked in the Uthmani text.
        QVERIFY(row.value(QStringLiteral("text_uthmani")).toString().endsWith(QLatin1String("</span>")));
    }

    void plain_listing()
    {
        QByteArray out, err;
        // The highlighted word stands in 1:2, but plain output has no marks, and a highlight is
        // not a search: the summary still says 0 occurrences.
        QCOMPARE(run({QStringLiteral("surah"), QStringLiteral("1"), QStringLiteral("--highlight"),
                      QStringLiteral("هو"), QStringLiteral("--script"), QStringLiteral("uthmani")},
                     out, err),
                 0);
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral("1:1 بِسْمِ ٱللَّهِ\n1:2 قُلْ هُوَ ٱللَّهُ\n2 verses, 0 occurrences\n"));
        // The surah number is given as an Arabic-Indic digit and must be read as 1. Without
        // --script the simplified text is printed.
        QCOMPARE(run({QStringLiteral("search"), QStringLiteral("#قل"), QStringLiteral("--surah"), QStringLiteral("١")},
                     out, err),
                 0);
        QCOMPARE(QString::fromUtf8(out), QStringLiteral("1:2 قل هو الله\n1 verse, 1 occurrence\n"));
    }

    void other_commands()
    {
        QByteArray out, err;
        // Called without the helper: parse and normalize work on their argument alone and must
        // succeed with no corpus named.
        QCOMPARE(CliApp::run({QStringLiteral("parse"), QStringLiteral("!@الرح%")}, out, err), 0);
        const QJsonObject params = QJsonDocument::fromJson(out).object();
        // The operators around the word are taken off the term and turned into the settings
        // checked below, while a setting without its operator stays false.
        QCOMPARE(params.value(QStringLiteral("term")).toString(), QStringLiteral("الرح"));
        QCOMPARE(params.value(QStringLiteral("pattern_type")).toString(), QStringLiteral("starts_with"));
        QCOMPARE(params.value(QStringLiteral("preserve_hamza")).toBool(), true);
        QCOMPARE(params.value(QStringLiteral("in_current_surah")).toBool(), true);
        QCOMPARE(params.value(QStringLiteral("in_combo_surah")).toBool(), false);

        QCOMPARE(CliApp::run({QStringLiteral("normalize"), QStringLiteral("ٱلرَّحْمَـٰنِ")}, out, err), 0);
        // The vowel signs, the lengthening stroke and the small alef are dropped, and the alef
        // wasla becomes a plain alef.
        QCOMPARE(QString::fromUtf8(out), QStringLiteral("الرحمن\n"));
        QCOMPARE(run({QStringLiteral("words"), QStringLiteral("--limit"), QStringLiteral("1")}, out, err), 0);
        // With a limit of 1 the list holds just الله, the one word that occurs twice in this text.
        QCOMPARE(QString::fromUtf8(out), QStringLiteral("الله\n"));
        QCOMPARE(run({QStringLiteral("context"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("--json")},
                     out, err),
                 0);
        // The verses of surah 1 make two rows. 2:1 comes next in the text but belongs to another
        // surah and is left out.
        QCOMPARE(QJsonDocument::fromJson(out).object().value(QStringLiteral("rows")).toArray().size(), 2);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // The helper still adds --corpus, so this shows that options alone do not count as a
        // command.
        QTest::newRow("no command") << QStringList{} << QStringLiteral("no command");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("find")} << QStringLiteral("unknown command");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("words"), QStringLiteral("--fast")}
                                        << QStringLiteral("unknown option");
        // The helper puts --corpus right after --limit. It must be seen as the next option and not
        // swallowed as the value.
        QTest::newRow("missing value") << QStringList{QStringLiteral("words"), QStringLiteral("--limit")}
                                       << QStringLiteral("needs a value");
        QTest::newRow("bad number") << QStringList{QStringLiteral("surah"), QStringLiteral("2x")}
                                    << QStringLiteral("whole number");
        // Too large for a 32-bit int. It is still a whole number, so it must give the range
        // message and neither wrap round nor be called unreadable.
        QTest::newRow("huge number")
            << QStringList{QStringLiteral("surah"), QStringLiteral("99999999999999")}
            << QStringLiteral("Invalid surah number. Must be between 1-2");
        // A leading minus followed by digits is read as a number, not as an unknown option, so the
        // user is told the valid range.
        QTest::newRow("negative number")
            << QStringList{QStringLiteral("surah"), QStringLiteral("-1")}
            << QStringLiteral("Invalid surah number. Must be between 1-2");
        // The same with the typographic minus sign U+2212, which pasted text may contain. The
        // range in the message is that of surah 1.
        QTest::newRow("negative ayah")
            << QStringList{QStringLiteral("surah"), QStringLiteral("1"), QStringLiteral("\u22121")}
            << QStringLiteral("Invalid ayah for surah 1. Must be 1-2");
        // The option exists, but not for this command. The message names both, which tells it
        // apart from an unknown option.
        QTest::newRow("option of another command")
            << QStringList{QStringLiteral("where"), QStringLiteral("1"), QStringLiteral("1"),
                           QStringLiteral("--dark")}
            << QStringLiteral("where does not take --dark");
        // A query of operators or blanks only would list every verse.
        for (const char *query : {"", " ", "@", "?", "!", "# @"})
            QTest::newRow(
                qPrintable(QStringLiteral("empty query \"%1\"").arg(QString::fromUtf8(query))))
                << QStringList{QStringLiteral("search"), QString::fromUtf8(query)}
                << QStringLiteral("the query is empty");
        // The same rule for a search in a translation. Its queries are cleaned differently, so
        // what counts as empty is tried separately.
        for (const char *query : {"", "!", "\xc2\xad"})
            QTest::newRow(qPrintable(
                QStringLiteral("empty translation query \"%1\"").arg(QString::fromUtf8(query))))
                << QStringList{QStringLiteral("search"), QString::fromUtf8(query),
                               QStringLiteral("--in"), QStringLiteral("en")}
                << QStringLiteral("the query is empty");
        QTest::newRow("surah out of range") << QStringList{QStringLiteral("surah"), QStringLiteral("3")}
                                            << QStringLiteral("Invalid surah number. Must be between 1-2");
        // The end of a range is checked against the length of the surah before verses are listed.
        // 2000000000 still fits an int, so it is the range check that refuses it.
        QTest::newRow("range past the surah")
            << QStringList{QStringLiteral("surah"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2000000000")}
            << QStringLiteral("Invalid ayah for surah 1. Must be 1-2");
        QTest::newRow("too many arguments")
            << QStringList{QStringLiteral("context"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}
            << QStringLiteral("wrong number of arguments");
        // "words" is a command of its own but not a kind of data that can be exported.
        QTest::newRow("transfer kind")
            << QStringList{QStringLiteral("export"), QStringLiteral("words"),
                           QStringLiteral("out.zip")}
            << QStringLiteral("KIND must be courses, notes, bookmarks, pinned or all");
        QTest::newRow("transfer without a file")
            << QStringList{QStringLiteral("import"), QStringLiteral("all")}
            << QStringLiteral("wrong number of arguments");
        QTest::newRow("bad script") << QStringList{QStringLiteral("surah"), QStringLiteral("1"),
                                                   QStringLiteral("--script"), QStringLiteral("latin")}
                                    << QStringLiteral("--script must be");
        // Shared by the listing and the search, so both must give the same message with the codes
        // in catalogue order.
        const QString known = QStringLiteral("unknown translation \"de\"; the known codes are en, ur");
        QTest::newRow("unknown translation")
            << QStringList{QStringLiteral("surah"), QStringLiteral("1"), QStringLiteral("--translation"),
                           QStringLiteral("de")}
            << known;
        QTest::newRow("unknown translation to search")
            << QStringList{QStringLiteral("search"), QStringLiteral("god"), QStringLiteral("--in"),
                           QStringLiteral("de")}
            << known;
        // One output row has room for one translation, so two different codes contradict each
        // other and are refused rather than one being picked.
        QTest::newRow("two translations")
            << QStringList{QStringLiteral("search"), QStringLiteral("god"), QStringLiteral("--in"),
                           QStringLiteral("en"), QStringLiteral("--translation"), QStringLiteral("ur")}
            << QStringLiteral("--in and --translation name different translations");
        // As with --limit, the --corpus that follows must not be taken for the code.
        QTest::newRow("translation without a code")
            << QStringList{QStringLiteral("surah"), QStringLiteral("1"), QStringLiteral("--translation")}
            << QStringLiteral("--translation needs a value");
        QTest::newRow("translations takes no argument")
            << QStringList{QStringLiteral("translations"), QStringLiteral("en")}
            << QStringLiteral("wrong number of arguments");
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QByteArray out, err;
        // A refusal is decided before output is written: status 2, nothing on the output, and the
        // message on the error side. The row gives just the part of the message that matters.
        QCOMPARE(run(args, out, err), 2);
        QVERIFY(out.isEmpty());
        QVERIFY2(QString::fromUtf8(err).contains(message), err.constData());
        // The message, then one line that points to the help, not the help itself.
        const QList<QByteArray> lines = err.split('\n');
        // Two lines, each ending in a newline, split into three parts with an empty last one, so
        // an extra line of help would fail here.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.at(0).startsWith("nurvelo-cli: "), err.constData());
        QCOMPARE(lines.at(1),
                 QByteArray("Run \"nurvelo-cli --help\" for the commands and their options."));
        QCOMPARE(lines.at(2), QByteArray());
    }

    // export/import: progress lines on the output, a failure line on the error stream and
    // exit status 2.
    void transfer_commands()
    {
        QTemporaryDir dir;
        const QString source = dir.path() + QStringLiteral("/source");
        const QString target = dir.path() + QStringLiteral("/target");
        const QString backup = dir.path() + QStringLiteral("/backup.zip");
        QByteArray out, err;

        // The source folder does not exist yet. Export must refuse and must not create an empty
        // store on the way, which the check for the folder below proves.
        QCOMPARE(run({QStringLiteral("export"), QStringLiteral("all"), backup,
                      QStringLiteral("--data"), source},
                     out, err),
                 2);
        QVERIFY(out.isEmpty());
        QCOMPARE(QString::fromUtf8(err),
                 QStringLiteral("• Export failed: There is no quran_notes.db in %1\n")
                     .arg(QDir::toNativeSeparators(source)));
        QVERIFY(!QFile::exists(source));

        {
            // The inner scope closes the database before the export opens the same file.
            DbManager db(source);
            db.add_note(1, 2, QStringLiteral("ملاحظة"));
            db.add_bookmark(2, 1);
        }
        QCOMPARE(run({QStringLiteral("export"), QStringLiteral("all"), backup,
                      QStringLiteral("--data"), source},
                     out, err),
                 0);
        // Each kind is announced although the store has no courses and no pinned verses: an empty
        // kind is exported, not treated as an error.
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral(
                     "• Exporting courses...\n• Exporting notes...\n• Exporting bookmarks...\n"
                     "• Exporting pinned verses data...\n• Export completed successfully to:\n%1\n")
                     .arg(backup));
        QVERIFY(err.isEmpty());

        // The target has no store yet, so import has to make one. The archive also holds a
        // bookmark, but with "notes" as the kind just the note is reported and added.
        QCOMPARE(run({QStringLiteral("import"), QStringLiteral("notes"), backup,
                      QStringLiteral("--data=") + target},
                     out, err),
                 0);
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral("• Importing notes...\n• Added note for 1:2\n"
                                "• Import completed successfully\n"));
        QVERIFY(err.isEmpty());
        // The temporary manager lives until the statement ends, long enough to read the note, and
        // has closed the file before the next process uses it.
        QCOMPARE(DbManager(target).get_all_notes().first().content, QStringLiteral("ملاحظة"));

        // The real executable, on an archive that is no archive.
        const QString text = dir.path() + QStringLiteral("/text.zip");
        FixtureCorpus::write(text, QStringLiteral("not a zip"));
        QProcess cli;
        cli.start(QStringLiteral(NURVELO_CLI),
                  {QStringLiteral("import"), QStringLiteral("all"), text, QStringLiteral("--data"),
                   target, QStringLiteral("--corpus"), m_fixture->text_dir()});
        // The limit of 30 seconds keeps a hanging program from blocking the test run; the wait
        // then returns false.
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(cli.readAllStandardOutput().isEmpty());
        QCOMPARE(cli.readAllStandardError(),
                 QByteArray("• Import failed: Not a readable ZIP archive (Not a zip archive)\n"));

        // The same QProcess can be started again once it has finished and its output has been
        // read. The export writes over the earlier backup.zip and must succeed although the target
        // holds no pinned verses.
        cli.start(QStringLiteral(NURVELO_CLI),
                  {QStringLiteral("export"), QStringLiteral("pinned"), backup,
                   QStringLiteral("--data"), target, QStringLiteral("--corpus"),
                   m_fixture->text_dir()});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(cli.readAllStandardOutput(),
                 QStringLiteral(
                     "• Exporting pinned verses data...\n• Export completed successfully to:\n%1\n")
                     .arg(backup)
                     .toUtf8());
    }

    // backup, backups and restore: in process for the output, the real executable for the
    // exit status of a refusal.
    void backup_commands()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QByteArray out, err;
        // With no store there is nothing to back up. The command must not create one just by
        // opening it, so the file is checked as well.
        QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("--data"), data}, out, err), 2);
        QVERIFY2(err.contains("There is no quran_notes.db"), err.constData());
        QVERIFY(!QFile::exists(data + QStringLiteral("/quran_notes.db")));

        {
            // Closed at the end of the scope, so that the backup reads a finished file.
            DbManager db(data);
            db.add_note(1, 2, QStringLiteral("قبل"));
            db.add_bookmark(2, 1);
        }
        QCOMPARE(run({QStringLiteral("backup"), QStringLiteral("--data"), data}, out, err), 0);
        // The command prints the path of the new backup and a newline. The trimmed path is then
        // used to find the file, to match the listing and to restore from it.
        const QString made = QString::fromUtf8(out).trimmed();
        QVERIFY2(QFileInfo(made).isFile(), out.constData());
        QCOMPARE(QFileInfo(made).absolutePath(), QDir(data + QStringLiteral("/backups")).absolutePath());

        QCOMPARE(run({QStringLiteral("backups"), QStringLiteral("--data"), data}, out, err), 0);
        // One backup gives one line. The final newline is cut first, since it would otherwise
        // stick to the path in the last field.
        const QStringList fields = QString::fromUtf8(out).chopped(1).split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 7);
        // After the time and the size come four counts and the path. The first count is the notes
        // (1) and the third the bookmarks (1); the other two kinds are empty.
        QCOMPARE(fields.mid(2), (QStringList{QStringLiteral("1"), QStringLiteral("0"),
                                             QStringLiteral("1"), QStringLiteral("0"), made}));
        QCOMPARE(fields.at(1), QString::number(QFileInfo(made).size()));
        QCOMPARE(run({QStringLiteral("backups"), QStringLiteral("--data"), data,
                      QStringLiteral("--json")},
                     out, err),
                 0);
        const QJsonArray listed = QJsonDocument::fromJson(out).array();
        QCOMPARE(listed.size(), 1);
        const QJsonObject entry = listed.first().toObject();
        QCOMPARE(entry.value(QStringLiteral("path")).toString(), made);
        QCOMPARE(entry.value(QStringLiteral("notes")).toInt(), 1);
        QCOMPARE(entry.value(QStringLiteral("bookmarks")).toInt(), 1);
        QVERIFY(QDateTime::fromString(entry.value(QStringLiteral("time")).toString(), Qt::ISODate)
                    .isValid());

        // The second note is added after the backup was made, so a restore must bring the count
        // back to 1. The temporary manager is closed before the other process touches the file.
        DbManager(data).add_note(3, 3, QStringLiteral("بعد"));
        QProcess cli;
        cli.start(QStringLiteral(NURVELO_CLI),
                  {QStringLiteral("restore"), made, QStringLiteral("--data"), data});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QVERIFY(cli.readAllStandardOutput().startsWith("Restored "));
        QCOMPARE(DbManager(data).get_all_notes().size(), 1);
        // The replaced store (with the later note) became one more backup.
        QCOMPARE(run({QStringLiteral("backups"), QStringLiteral("--data"), data}, out, err), 0);
        // One line for each backup: the one made above and the one the restore made of the
        // replaced store.
        QCOMPARE(out.count('\n'), 2);
        QVERIFY(out.startsWith(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()));
        // The newest backup comes first, and its two notes show that it was taken before the
        // restore, with the later note in it.
        QCOMPARE(out.split('\t').at(2), QByteArray("2"));

        // A file that fails its check is refused, and the store stays as it is.
        const QString bad = dir.path() + QStringLiteral("/bad.db");
        FixtureCorpus::write(bad, QStringLiteral("not a database, not at all; ").repeated(200));
        QFile store(data + QStringLiteral("/quran_notes.db"));
        QVERIFY(store.open(QIODevice::ReadOnly));
        // The bytes of the store are kept to prove that a refused restore leaves the file exactly
        // as it was, not merely readable.
        const QByteArray store_before = store.readAll();
        store.close();
        cli.start(QStringLiteral(NURVELO_CLI),
                  {QStringLiteral("restore"), bad, QStringLiteral("--data"), data});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(cli.readAllStandardOutput().isEmpty());
        QVERIFY(cli.readAllStandardError().contains("fails its check and was not restored"));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), store_before);
        store.close();

        // A damaged store is neither backed up nor opened by the other commands: exit status 2
        // with the message, and the file stays as it is.
        const QByteArray garbage = QByteArray("SQLite format 3\0", 16) + QByteArray(8176, '\x5a');
        // Opening for writing alone truncates the file, so nothing of the old store is left behind
        // the filler.
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write(garbage);
        store.close();
        for (const QStringList &args :
             {QStringList{QStringLiteral("backup")},
              QStringList{QStringLiteral("export"), QStringLiteral("all"),
                          dir.path() + QStringLiteral("/x.zip")}}) {
            QCOMPARE(run(args + QStringList{QStringLiteral("--data"), data}, out, err), 2);
            QVERIFY(out.isEmpty());
            // The wording depends on which check finds the damage first, so one of three phrases
            // is enough.
            QVERIFY2(err.contains("damaged") || err.contains("malformed")
                         || err.contains("not a database"),
                     err.constData());
        }
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), garbage);
    }

    // The steps of a restore that once put another program's file in place of the store.
    void restore_refusals_keep_the_store()
    {
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        {
            DbManager db(data);
            db.add_note(1, 1, QStringLiteral("ملاحظة"));
            db.add_word(QStringLiteral("كلمة"), QStringLiteral("معنى"));
        }
        const QString store = data + QStringLiteral("/quran_notes.db");
        // Reads a file whole so that stores can be compared byte by byte.
        const auto bytes = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = bytes(store);
        const QString foreign = dir.path() + QStringLiteral("/foreign.db");
        // The script is picked by its position in the shared list, and the expected message about
        // the column id belongs to that entry, so reordering the list would break this test.
        lookalike::write(foreign, lookalike::unusable().at(1).script);

        QProcess cli;
        cli.start(QStringLiteral(NURVELO_CLI),
                  {QStringLiteral("restore"), foreign, QStringLiteral("--data"), data});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 2);
        const QByteArray err = cli.readAllStandardError();
        QVERIFY2(err.contains("not restored: the table notes has no column id"), err.constData());
        QCOMPARE(bytes(store), before);
        // No backups folder: the file is refused before the step that sets the current store
        // aside, so a refusal leaves no trace in the data folder.
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/backups")));
        // The store also opens and still has its note, which equal bytes alone would not show if a
        // stray side file had been left.
        QCOMPARE(DbManager(data).get_all_notes().size(), 1);

        // An empty store is not backed up: nothing to copy, and nothing made.
        QTemporaryDir emptied;
        // A file of 0 bytes exists but holds nothing, a different case from a missing store, with
        // a message of its own.
        FixtureCorpus::write(emptied.path() + QStringLiteral("/quran_notes.db"), QString());
        QByteArray out, error;
        QCOMPARE(
            run({QStringLiteral("backup"), QStringLiteral("--data"), emptied.path()}, out, error),
            2);
        QVERIFY2(error.contains("is empty (0 bytes)"), error.constData());
        // Hidden entries are listed too, so a leftover temporary file or an empty backups folder
        // would also fail the comparison.
        QCOMPARE(QDir(emptied.path())
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("quran_notes.db")});
    }

    // The real executable on the built text, started from another folder: it finds the text
    // beside itself and reads an Arabic argument.
    void search_process()
    {
        QTemporaryDir elsewhere;
        QProcess cli;
        cli.setWorkingDirectory(elsewhere.path());
        // No --corpus is passed, so the program must find the text by its own location; the
        // working folder is empty.
        cli.start(QStringLiteral(NURVELO_CLI),
                  {QStringLiteral("search"), QStringLiteral("فسيكفيكهم")});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray out = cli.readAllStandardOutput();
        // The word occurs once in the whole text, in 2:137, so start and end together fix the
        // complete result without quoting the verse.
        QVERIFY2(out.startsWith("2:137 ") && out.endsWith("\n1 verse, 1 occurrence\n"),
                 out.constData());

        // The shipped English translation, searched; an unknown code lists the shipped ones.
        cli.start(QStringLiteral(NURVELO_CLI),
                  {QStringLiteral("search"), QStringLiteral("#doubt"), QStringLiteral("--in"),
                   QStringLiteral("en"), QStringLiteral("--surah"), QStringLiteral("2")});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QByteArray found = cli.readAllStandardOutput();
        QVERIFY2(found.startsWith("2:2 ") && found.contains("\n  This is the Book about which there is no doubt"),
                 found.constData());
        cli.start(QStringLiteral(NURVELO_CLI),
                  {QStringLiteral("surah"), QStringLiteral("1"), QStringLiteral("--translation"),
                   QStringLiteral("xx")});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(cli.readAllStandardOutput().isEmpty());
        // The codes are those of the shipped catalogue, so adding or removing a translation means
        // changing this list.
        QCOMPARE(
            cli.readAllStandardError(),
            QByteArray("nurvelo-cli: unknown translation \"xx\"; the known codes are bn, en, es, "
                       "fr, id, ru, sv, tr, ur, zh, transliteration\n"
                       "Run \"nurvelo-cli --help\" for the commands and their options.\n"));
    }

    // Arguments arrive as bytes: one that is not UTF-8 is refused, not read as U+FFFD.
    void invalid_utf8_arguments()
    {
        // The backslashes are doubled so that printf in the shell gets the octal escapes and makes
        // the raw bytes. Arguments are counted from 1 with the command as the first, so the value
        // after "search x --surah" is argument 4.
        const struct
        {
            const char *arguments; // as the shell reads them
            int status;
            const char *error;
        } cases[] = {
            {"search \"$(printf '\\377\\376')\"", 2, "nurvelo-cli: argument 2 is not UTF-8 text\n"},
            {"stats \"$(printf '\\377')\" --json", 2,
             "nurvelo-cli: argument 2 is not UTF-8 text\n"},
            {"search x --surah \"$(printf '\\300\\261')\"", 2, // an overlong "1"
             "nurvelo-cli: argument 4 is not UTF-8 text\n"},
            {"normalize \"$(printf '\\355\\240\\200')\"", 2, // an encoded surrogate
             "nurvelo-cli: argument 2 is not UTF-8 text\n"},
            {"normalize \"$(printf '\\357\\277\\275')\"", 0, ""}, // U+FFFD typed as such
        };
        for (const auto &c : cases) {
            QProcess cli;
            // QProcess takes QString arguments, which can't carry invalid bytes, so the shell
            // makes them. The argument after the script becomes $0, the program's path, and exec
            // replaces the shell, so the exit status is the program's own.
            cli.start(QStringLiteral("sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("exec \"$0\" ") + QString::fromLatin1(c.arguments),
                       QStringLiteral(NURVELO_CLI)});
            QVERIFY(cli.waitForFinished(30000));
            QCOMPARE(cli.exitCode(), c.status);
            const QByteArray err = cli.readAllStandardError();
            const QByteArray out = cli.readAllStandardOutput();
            // Just the beginning is compared, and for the accepted case the expected text is
            // empty, so the next check carries the proof there: the character comes back as its
            // three bytes and a newline.
            QVERIFY2(err.startsWith(c.error), c.arguments);
            QCOMPARE(out, QByteArray(c.status == 0 ? "\xef\xbf\xbd\n" : ""));
        }
    }

    // The real executable: exit status and streams for an unreadable corpus.
    void unreadable_corpus_process()
    {
        QProcess cli;
        // Started directly and not through the helper, which would add a second, valid --corpus.
        cli.start(QStringLiteral(NURVELO_CLI),
                  {QStringLiteral("search"), QStringLiteral("الله"), QStringLiteral("--corpus"),
                   m_fixture->root() + QStringLiteral("/nowhere")});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 2);
        QVERIFY(cli.readAllStandardOutput().isEmpty());
        QVERIFY(cli.readAllStandardError().contains("Could not load chapters: "));
    }

    void strip_markup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("spans") << QStringLiteral("قل <span style=\"x\">هو</span> الله")
                               << QStringLiteral("قل هو الله");
        // A lone ">" opens nothing and is ordinary text, so it stays. An opened tag that never
        // closes stays as well, while "<>" counts as a complete tag and goes.
        QTest::newRow("no markup") << QStringLiteral("a > b") << QStringLiteral("a > b");
        QTest::newRow("unclosed tag stays") << QStringLiteral("<b>x</b> <y") << QStringLiteral("x <y");
        QTest::newRow("empty tag") << QStringLiteral("a<>b") << QStringLiteral("ab");
    }

    void strip_markup()
    {
        QFETCH(QString, text);
        // QTEST fetches the expected value from the column "plain" itself, which is why just the
        // input is fetched above.
        QTEST(cli_output::strip_markup(text), "plain");
    }
};

// No GUI is needed. The moc output is included below because the class with Q_OBJECT is defined in
// a source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
