// The command line on a store that cannot be written: what only reads works, what writes is
// refused with the reason before anything is touched.
#include "../engine/fixture_corpus.h"
#include "../store/read_only_folder.h"
#include "cli/cli_app.h"
#include "models/database/db_manager.h"
#include "models/database/disk_full.h"

#include <QtTest>

class TestCliReadOnly : public QObject
{
    Q_OBJECT
    QScopedPointer<FixtureCorpus> m_corpus;

    // Adds the small fixture corpus to every call and hands back the errors as text. The output is
    // dropped, since these tests judge by status, message and files.
    int run(QStringList args, QString &err)
    {
        args << QStringLiteral("--corpus") << m_corpus->text_dir();
        QByteArray out;
        QByteArray error;
        const int status = CliApp::run(args, out, error);
        err = QString::fromUtf8(error);
        return status;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Two surahs of one verse each, enough for the note on 1:1. The corpus is built once and
        // shared by the tests of the class.
        m_corpus.reset(new FixtureCorpus(QStringLiteral("الفاتحة\nالبقرة\n"),
                                         QStringLiteral("1|1|بِسْمِ ٱللَّهِ\n2|1|الٓمٓ\n"),
                                         QStringLiteral("1|1|بسم الله\n2|1|الم\n")));
    }

    void export_works_and_import_is_refused()
    {
        // The note and the word are written by the callback, through an ordinary DbManager,
        // because the folder takes no writes afterwards.
        ReadOnlyFolder folder([](const QString &path) {
            DbManager db(path);
            db.add_note(1, 1, QStringLiteral("ملاحظة محفوظة"));
            db.add_word(QStringLiteral("نور"), QStringLiteral("ضياء"));
        });
        // Where the folder cannot be made read-only the test is skipped with the reason, as a
        // refusal could not be shown there.
        if (!folder.ready())
            QSKIP(qPrintable(folder.why()));
        const QString store = QDir(folder.path()).filePath(DbManager::file_name());
        // The store's bytes before any command, for the comparison at the end.
        const QByteArray before = [&] {
            QFile file(store);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        // The archive needs a folder of its own, since the one under test cannot take it.
        QTemporaryDir out;
        const QString archive = out.filePath(QStringLiteral("all.zip"));
        QString err;
        QCOMPARE(run({QStringLiteral("export"), QStringLiteral("all"), archive,
                      QStringLiteral("--data"), folder.path()},
                     err),
                 0);
        // The archive holds the store's data: imported elsewhere, the note is back.
        const QString elsewhere = out.filePath(QStringLiteral("elsewhere"));
        QCOMPARE(run({QStringLiteral("import"), QStringLiteral("all"), archive,
                      QStringLiteral("--data"), elsewhere},
                     err),
                 0);
        QCOMPARE(DbManager(elsewhere).get_notes(1, 1).size(), 1);

        // The archive has just been imported elsewhere, so what fails here is the target and not
        // the archive.
        QCOMPARE(run({QStringLiteral("import"), QStringLiteral("all"), archive,
                      QStringLiteral("--data"), folder.path()},
                     err),
                 2);
        QVERIFY2(err.contains(QStringLiteral("Import failed: ") + store_read_only_text()),
                 qPrintable(err));
        QFile file(store);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Byte for byte, so even a rewrite with the same notes would show.
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_MAIN(TestCliReadOnly)
#include "test_cli_read_only.moc"
