// A paste from another program on a real X server: the toolkit's own conversion ends the text
// at its first NUL, the editors and the one-line fields of stored text keep all of it (without
// the NULs).
#include "views/widgets/line_edit_paste.h"
#include "views/widgets/plain_text_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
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
    QTest::addColumn<QString>("into");
    const QString nul(QChar(0));
    const QString short_text = QStringLiteral("قبل") + nul + QStringLiteral("بعد") + nul;
    QTest::newRow("short") << short_text << QStringLiteral("editor");
    QTest::newRow("field, Ctrl+V") << short_text << QStringLiteral("field, Ctrl+V");
    QTest::newRow("field, middle button") << short_text << QStringLiteral("field, middle button");
    // Past the largest request the X server takes (16 MB with big requests): it comes in
    // increments. In lines, which the editor lays out much faster than one long line.
    const QString line = QString(79, QChar(0x062A)) + QLatin1Char('\n');
    QTest::newRow("17 MB") << QString(QString(1000, QChar(0x0628)) + nul + line.repeated(110000))
                           << QStringLiteral("editor");
}

void TestPasteX11::paste_from_another_program()
{
    QFETCH(QString, text);
    QFETCH(QString, into);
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

    QString pasted;
    if (into == u"editor") {
        PlainTextEditor editor;
        editor.show();
        editor.paste();
        pasted = editor.toPlainText();
    } else {
        QLineEdit field;
        LineEditPaste::install(&field);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        if (into == u"field, Ctrl+V")
            QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::mouseClick(&field, Qt::MiddleButton, {}, QPoint(5, field.height() / 2));
        pasted = field.text();
    }
    QString expected = text;
    expected.remove(QChar(0));
    QCOMPARE(pasted.size(), expected.size());
    QCOMPARE(pasted, expected);

    owner.closeWriteChannel();
    QVERIFY(owner.waitForFinished(10000));
}

QTEST_MAIN(TestPasteX11)
#include "test_paste_x11.moc"
