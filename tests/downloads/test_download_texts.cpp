// The words of a download under way: sizes, durations and the progress line.
#include "models/recitation/download_texts.h"

#include <QtTest>

class TestDownloadTexts : public QObject
{
    Q_OBJECT
private slots:
    void sizes_data()
    {
        // Units step by 1024: 1023 is still written in bytes, 1024 is 1.0 KB. Below 100 a larger
        // unit has one decimal, from 100 on none.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0 B");
        QTest::newRow("below a kilobyte") << qint64(1023) << QStringLiteral("1023 B");
        QTest::newRow("a kilobyte") << qint64(1024) << QStringLiteral("1.0 KB");
        QTest::newRow("whole from 100") << qint64(980 * 1024) << QStringLiteral("980 KB");
        // 3.4 * 1024 * 1024 is cut down to a whole 3565158 bytes, which must still round to 3.4
        // MB.
        QTest::newRow("megabytes") << qint64(3.4 * 1024 * 1024) << QStringLiteral("3.4 MB");
        QTest::newRow("gigabytes") << qint64(1.2 * 1024 * 1024 * 1024) << QStringLiteral("1.2 GB");
    }
    void sizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(download_texts::size_text(bytes), text);
    }

    void durations_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // -1 is the value seconds_left() gives when the time is not known.
        QTest::newRow("unknown") << -1 << QStringLiteral("…");
        QTest::newRow("seconds") << 42 << QStringLiteral("0:42");
        // 725 = 12 * 60 + 5, and 3723 = 3600 + 2 * 60 + 3. Seconds keep two digits, and minutes do
        // once there are hours.
        QTest::newRow("minutes") << 725 << QStringLiteral("12:05");
        QTest::newRow("hours") << 3723 << QStringLiteral("1:02:03");
    }
    void durations()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(download_texts::duration_text(seconds), text);
    }

    void progress_line()
    {
        // The arguments are files done, files in all, bytes so far, bytes per second and seconds
        // left.
        QCOMPARE(download_texts::progress_text(12, 114, 3.4 * 1024 * 1024, 250 * 1024, 42),
                 QStringLiteral("12/114 files · 3.4 MB · 250 KB/s · 0:42 left"));
        // At the start neither the speed nor the time can be told.
        QCOMPARE(download_texts::progress_text(0, 7, 0, 0, -1), QStringLiteral("0/7 files · 0 B"));
    }
};

QTEST_MAIN(TestDownloadTexts)
#include "test_download_texts.moc"
