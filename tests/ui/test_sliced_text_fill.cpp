// A long text goes into a pane a slice at a time and ends up whole; a new fill replaces one
// that is still going.
#include "views/widgets/sliced_text_fill.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

namespace {

// Numbers the lines from 1 and joins them without a trailing newline, so count lines hold count -
// 1 newlines.
QString numbered_lines(const QString &word, int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1 %2").arg(word).arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestSlicedTextFill : public QObject
{
    Q_OBJECT

private slots:
    void the_whole_text_arrives_line_for_line_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("short") << QStringLiteral("سطر\nثان");
        QTest::newRow("one line short of slicing")
            << numbered_lines(QStringLiteral("آية"), SlicedTextFill::kFirstLines);
        // 2499 newlines between the numbered lines and 3 in the tail make 2502, with an empty line
        // before the last word and another at the very end.
        QTest::newRow("several slices, empty lines kept")
            << numbered_lines(QStringLiteral("آية"), 2500) + QStringLiteral("\n\nآخر\n");
    }
    void the_whole_text_arrives_line_for_line()
    {
        QFETCH(QString, text);
        QPlainTextEdit pane;
        SlicedTextFill fill(&pane);
        fill.fill(text);
        // n newlines make n + 1 lines, so slicing starts at one line more than kFirstLines.
        const bool long_text = text.count(QLatin1Char('\n')) >= SlicedTextFill::kFirstLines;
        QCOMPARE(fill.is_filling(), long_text);
        // The event loop has not run since fill returned, so only the first slice can be in the
        // pane.
        if (long_text)
            QCOMPARE(pane.document()->blockCount(), SlicedTextFill::kFirstLines);
        QTRY_VERIFY(!fill.is_filling());
        QCOMPARE(pane.toPlainText(), text);
    }

    void a_new_fill_replaces_an_unfinished_one()
    {
        QPlainTextEdit pane;
        SlicedTextFill fill(&pane);
        fill.fill(numbered_lines(QStringLiteral("بحث"), 3000));
        QVERIFY(fill.is_filling());
        fill.fill(QStringLiteral("ملاحظة"));
        QVERIFY(!fill.is_filling());
        // Runs the event loop, so that a slice left over from the first fill would have time to
        // land in the pane.
        QTest::qWait(50);
        QCOMPARE(pane.toPlainText(), QStringLiteral("ملاحظة"));
    }
};

QTEST_MAIN(TestSlicedTextFill)
#include "test_sliced_text_fill.moc"
