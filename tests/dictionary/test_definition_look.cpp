// How definitions and word rows look: the line markers of the highlighter in both themes and
// the row colours of the word list.
#include "views/dialogs/dictionary/definition_highlighter.h"
#include "views/dialogs/dictionary/word_item_delegate.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

// The formats the highlighter gave one line: (start, length, colour, background, bold).
QStringList formats_of(const QTextBlock &block)
{
    QStringList out;
    // The highlighter puts its formats on the block's layout and leaves the document's own
    // character formats alone, so they have to be read from the layout.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        const QTextCharFormat &f = range.format;
        // The third line of the light theme gives "2+1 #FF9C2A00 #FFF3E8 normal full". The text
        // colour keeps its alpha so that a hidden marker reads #00000000, and a missing background
        // becomes "-" because the colour of an empty brush could be taken for real black.
        out << QStringLiteral("%1+%2 %3 %4 %5%6")
                   .arg(range.start)
                   .arg(range.length)
                   .arg(f.foreground().color().name(QColor::HexArgb).toUpper())
                   .arg(f.background().style() == Qt::NoBrush
                            ? QStringLiteral("-")
                            : f.background().color().name().toUpper())
                   .arg(f.fontWeight() == QFont::Bold ? QStringLiteral("bold")
                                                      : QStringLiteral("normal"))
                   .arg(f.property(QTextFormat::FullWidthSelection).toBool()
                            ? QStringLiteral(" full")
                            : QString());
    }
    return out;
}

} // namespace

class TestDefinitionLook : public QObject
{
    Q_OBJECT

private slots:
    void highlighter_formats_per_theme();
    void row_colours_per_theme();
    void rows_are_painted_from_their_record();
};

void TestDefinitionLook::highlighter_formats_per_theme()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("**أ\n##ب\n--ج\n!!د\nعادي **\n*"));
    // Declared after the document, so it is destroyed first and does not outlive the text it works
    // on.
    DefinitionHighlighter highlighter(&document, false);
    highlighter.rehighlight(); // the first pass would come from the event loop
    // The two marker characters stay in the text but are drawn fully transparent, so the visible
    // part of a marked line starts at position 2.
    const QString hidden = QStringLiteral("0+2 #00000000 - normal");
    // Four marked lines give two ranges each, eight entries in total. The last two lines add none:
    // one has its stars after other text, the other has a single star.
    QStringList expected_light{hidden, QStringLiteral("2+1 #FF1565C0 - bold"),
                               hidden, QStringLiteral("2+1 #FF2E7D32 - bold"),
                               hidden, QStringLiteral("2+1 #FF9C2A00 #FFF3E8 normal full"),
                               hidden, QStringLiteral("2+1 #FFC62828 - bold")};
    QStringList light;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        light << formats_of(block);
    QCOMPARE(light, expected_light);

    // No rehighlight() follows, so the switch itself has to renew the formats before they are read
    // below.
    highlighter.set_dark_theme(true);
    const QStringList dash = formats_of(document.findBlockByNumber(2));
    QCOMPARE(dash, (QStringList{hidden, QStringLiteral("2+1 #FFDA7A42 - normal")}));
    QVERIFY(formats_of(document.findBlockByNumber(4)).isEmpty());
}

void TestDefinitionLook::row_colours_per_theme()
{
    // Made-up selection colours show where a selected row gets its look: the light theme takes
    // them from the palette, the dark theme ignores them for its own pair.
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(QStringLiteral("#123456")));
    palette.setColor(QPalette::HighlightedText, QColor(QStringLiteral("#654321")));
    WordItemDelegate delegate(false);
    const auto colours = [&](int row, bool selected) -> QString {
        const WordItemDelegate::RowColours c = delegate.row_colours(row, selected, palette);
        return c.background.name().toUpper() + QLatin1Char('/') + c.text.name().toUpper();
    };
    QCOMPARE(colours(0, false), QStringLiteral("#F8F8F8/#000000"));
    QCOMPARE(colours(1, false), QStringLiteral("#FFFFFF/#000000"));
    QCOMPARE(colours(4, true), QStringLiteral("#123456/#654321"));
    delegate.set_dark_theme(true);
    QCOMPARE(colours(0, false), QStringLiteral("#252525/#E0E0E0"));
    QCOMPARE(colours(1, false), QStringLiteral("#1E1E1E/#E0E0E0"));
    QCOMPARE(colours(1, true), QStringLiteral("#2A5C82/#FFFFFF"));
}

void TestDefinitionLook::rows_are_painted_from_their_record()
{
    QListWidget list;
    // The list does not take ownership of a delegate set on it; the parent argument is what frees
    // this one.
    auto *delegate = new WordItemDelegate(true, &list);
    list.setItemDelegate(delegate);
    WordRecord record;
    record.word = QStringLiteral("كلمة");
    auto *with_record = new QListWidgetItem(record.word, &list);
    with_record->setData(WordItemDelegate::record_role, QVariant::fromValue(record));
    new QListWidgetItem(QStringLiteral("plain"), &list);

    QStyleOptionViewItem option;
    // The rectangle matches the image below, so pixel (3, 3) lies in the row's background near its
    // corner. No state is set, so the row paints as unselected.
    option.rect = QRect(0, 0, 200, 40);
    option.palette = list.palette();
    const QModelIndex first = list.model()->index(0, 0);
    QCOMPARE(delegate->sizeHint(option, first).height(), 40);

    QImage image(200, 40, QImage::Format_ARGB32);
    // Magenta belongs to neither theme, so a delegate that painted nothing would fail the check
    // below.
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        delegate->paint(&painter, option, first);
    }
    QCOMPARE(image.pixelColor(3, 3).name().toUpper(), QStringLiteral("#252525"));
    // A row without a record is left to the default painting (no themed background).
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        delegate->paint(&painter, option, list.model()->index(1, 0));
    }
    QVERIFY(image.pixelColor(3, 3).name().toUpper() != QStringLiteral("#252525"));
    QVERIFY(!WordItemDelegate::record_of(list.model()->index(1, 0)));
}

QTEST_MAIN(TestDefinitionLook)
#include "test_definition_look.moc"
