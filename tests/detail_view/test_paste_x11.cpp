// A paste from another program on a real X server: the toolkit's own conversion ends the text
// at its first NUL, the editors of stored text keep all of it (without the NULs).
#include "views/widgets/plain_text_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestPasteX11 : public QObject
{
    Q_OBJECT

private slots:
    void paste_from_another_program_data();
    void paste_from_another_program();
};

void TestPasteX11::paste_from_another_program_data()
{
    QTest::addColumn<QString>("text");
    const QString nul(QChar(0));
    QTest::newRow("short") << QString(QStringLiteral("قبل") + nul + QStringLiteral("بعد") + nul);
    // Past the largest request the X server takes (16 MB with big requests): it comes in
    // increments. In lines, which the editor lays out much faster than one long line.
    const QString line = QString(79, QChar(0x062A)) + QLatin1Char('\n');
    QTest::newRow("17 MB") << QString(QString(1000, QChar(0x0628)) + nul + line.repeated(110000));
}

void TestPasteX11::paste_from_another_program()
{
    QFETCH(QString, text);
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server");
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("clip.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();

    QProcess owner;
    owner.start(QStringLiteral(NURVELO_CLIPBOARD_OWNER), {file.fileName()});
    QVERIFY(owner.waitForReadyRead(10000));
    QCOMPARE(owner.readLine().trimmed(), QByteArray("ready"));
    QTRY_VERIFY(!QApplication::clipboard()->ownsClipboard()
                && QApplication::clipboard()->mimeData()->hasText());

    PlainTextEditor editor;
    editor.show();
    editor.paste();
    QString expected = text;
    expected.remove(QChar(0));
    const QString pasted = editor.toPlainText();
    QCOMPARE(pasted.size(), expected.size());
    QCOMPARE(pasted, expected);

    owner.closeWriteChannel();
    QVERIFY(owner.waitForFinished(10000));
}

QTEST_MAIN(TestPasteX11)
#include "test_paste_x11.moc"
