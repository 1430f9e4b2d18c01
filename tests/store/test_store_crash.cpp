// A writer process killed at random moments must never lose a write it reported done, and must
// leave a file that passes SQLite's integrity check.
#include "store_fixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

class TestStoreCrash : public QObject
{
    Q_OBJECT

private slots:
    void killed_writer_loses_nothing_it_reported();
};

void TestStoreCrash::killed_writer_loses_nothing_it_reported()
{
    const QString writer
        = QCoreApplication::applicationDirPath() + QStringLiteral("/store_crash_writer");
    QVERIFY(QFile::exists(writer));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(DbManager::file_name());
    QRandomGenerator random(20261215);
    QStringList notes;
    QStringList words;
    int killed = 0;
    for (int round = 0; round < 20; ++round) {
        QProcess child;
        child.start(writer, {dir.path(), QStringLiteral("r%1").arg(round), QStringLiteral("5000")});
        QVERIFY(child.waitForStarted());
        // Somewhere between opening the store and the end of the writes.
        QTest::qWait(int(random.bounded(20, 1200)));
        if (child.state() == QProcess::Running) {
            ::kill(pid_t(child.processId()), SIGKILL);
            ++killed;
        }
        // A writer that ended on its own during the wait has already finished.
        QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished(30000));
        QList<int> bookmarks;
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            // A line cut off by the kill may have been written only in part.
            if (&line == &lines.last())
                break;
            const QString text = QString::fromUtf8(line);
            const QString value = text.section(QLatin1Char(' '), 1);
            if (text.startsWith(QLatin1String("note ")))
                notes << value;
            else if (text.startsWith(QLatin1String("word ")))
                words << value;
            else if (text.startsWith(QLatin1String("bookmark ")))
                bookmarks << value.toInt();
        }

        RawDb raw(path);
        QCOMPARE(raw.exec(QStringLiteral("PRAGMA integrity_check")).value(0).value(0).toString(),
                 QStringLiteral("ok"));
        QSet<QString> stored_notes;
        for (const QVariantList &row : raw.exec(QStringLiteral("SELECT content FROM notes")))
            stored_notes << row.value(0).toString();
        for (const QString &note : qAsConst(notes))
            QVERIFY2(stored_notes.contains(note), qPrintable(note));
        QSet<QString> stored_words;
        for (const QVariantList &row : raw.exec(QStringLiteral("SELECT word FROM word_dictionary")))
            stored_words << row.value(0).toString();
        for (const QString &word : qAsConst(words))
            QVERIFY2(stored_words.contains(word), qPrintable(word));
        // Every round writes the same bookmark verses again; this round's must all be there.
        QSet<int> stored_bookmarks;
        for (const QVariantList &row :
             raw.exec(QStringLiteral("SELECT ayah FROM bookmarks WHERE surah = 2")))
            stored_bookmarks << row.value(0).toInt();
        for (int ayah : qAsConst(bookmarks))
            QVERIFY2(stored_bookmarks.contains(ayah), qPrintable(QString::number(ayah)));
    }
    // Most rounds must have been cut short, or the test proves little.
    QVERIFY2(killed >= 10, qPrintable(QStringLiteral("only %1 rounds killed").arg(killed)));
    QVERIFY(!notes.isEmpty() && !words.isEmpty());
}

QTEST_GUILESS_MAIN(TestStoreCrash)
#include "test_store_crash.moc"
