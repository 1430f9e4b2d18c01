/*
 * Checks how verse rows, bookmark rows and shortcut cells are formatted, sized and painted, by
 * comparing HTML strings, size hints and single pixels. Formatting is tested through a static
 * function that needs no window, while the verse painting and measuring tests build a PaintWindow,
 * fill its model and connect a QuranDelegate to it before asking for anything. That window's pin
 * list, words and translation reach the delegate through callbacks, so the delegate sees the
 * window's present state. The bookmark and shortcut tests drive their delegates with a plain
 * standard model instead.
 */
#include "models/highlighter.h"
#include "models/quran_model.h"
#include "ui_fixture.h"
#include "views/bookmarks_delegate.h"
#include "views/delegates.h"
#include "views/shorts_table_delegate.h"

#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// A window holding what the main window holds for the painter, and handing it over the way
// the main window does.
class PaintWindow : public QWidget
{
public:
    // The view is a child of the window and is deleted with it, while the model is a member and
    // needs no owner of its own.
    PaintWindow()
    {
        auto *layout = new QVBoxLayout(this);
        view = new QListView(this);
        view->setModel(&model);
        layout->addWidget(view);
    }
    // The callbacks capture this window and read its members when called, not when they are set. A
    // test may therefore change the pins after this call, as the long list test does, but the
    // delegate must not use them once the window is gone.
    void present_to(QuranDelegate &delegate)
    {
        RowPresentation &presentation = delegate.presentation();
        // A verse counts as pinned by its surah and ayah alone, whatever else its record holds.
        presentation.set_pinned_lookup([this](const VerseRef &verse) {
            return pinned.contains(qMakePair(verse.surah, verse.ayah));
        });
        presentation.set_highlight_words([this] { return words; });
        presentation.set_highlighting_on([this] { return highlight; });
        presentation.set_translation_source([this] { return translation; });
    }

    QuranListModel model;
    QListView *view;
    // Pairs of surah and ayah, in that order; swapping them would make the lookup miss.
    QVector<QPair<int, int>> pinned;
    bool highlight = false;
    QStringList words;
    // Null unless a test sets it, and the delegate then gets a null pointer from its translation
    // source.
    std::shared_ptr<const Translation> translation;
};

// Builds a record whose two texts differ by a fixed prefix, so a test can tell which of them was
// drawn. The chapter name is the same for every surah number passed in.
VerseResult verse(int surah, int ayah, const QString &text)
{
    VerseResult row;
    row.surah = surah;
    row.ayah = ayah;
    row.text_uthmani = text;
    row.text_simplified = QStringLiteral("مبسط ") + text;
    row.chapter = QStringLiteral("البقرة");
    return row;
}

// Paints one row off screen, without going through the view. The image starts transparent, so a
// pixel with alpha 0 is one the delegate left alone.
QImage painted_row(const QuranDelegate &delegate, const QModelIndex &index, bool selected,
                   bool current = false)
{
    QImage image(400, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    // A fixed highlight colour keeps the expected pixels independent of the platform's palette.
    option.palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    if (selected)
        option.state |= QStyle::State_Selected;
    // The current row is conveyed to the delegate by the focus flag, separately from the
    // selection.
    if (current)
        option.state |= QStyle::State_HasFocus;
    delegate.paint(&painter, option, index);
    // The painter is ended before the image is returned, so it no longer holds the image when the
    // caller reads pixels.
    painter.end();
    return image;
}

QColor painted_corner(const QuranDelegate &delegate, const QModelIndex &index, bool selected)
{
    // Right-to-left text leaves the left edge blank.
    return painted_row(delegate, index, selected).pixelColor(2, 2);
}

} // namespace

// Qt Test runs initTestCase first and then the other slots in the order declared. A slot with a
// partner of the same name plus _data runs once for each row the partner adds, so the two names
// must be changed together.
class TestDelegates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void row_html();
    void highlight_words_data();
    void highlight_words();
    void match_marks_follow_the_theme_data();
    void match_marks_follow_the_theme();
    void backgrounds_data();
    void backgrounds();
    void selected_row_colours_data();
    void selected_row_colours();
    void current_row_frame_data();
    void current_row_frame();
    void font_size();
    void translation_line_data();
    void translation_line();
    void long_lists_settle_on_true_sizes();
    void theme_switch_keeps_the_measured_sizes();
    void bookmark_size_cache();
    void shortcut_table_cells();

private:
    // A member rather than a local, so the directory lasts through all the tests and is removed
    // with the test object.
    QTemporaryDir m_home;
};

void TestDelegates::initTestCase()
{
    // The order matters: the redirection to the temporary directory is requested before any
    // settings are cleared.
    isolate_user_files(m_home.path());
    clear_settings();
}

// The arguments after the version are the pinned flag, the size in points, the words to mark and
// their colour, and then the dark flag, which is left out for the light theme.
void TestDelegates::row_html()
{
    const VerseResult row = verse(2, 5, QStringLiteral("أولئك على هدى"));
    const QString html
        = QuranDelegate::format_row_html(row, QStringLiteral("uthmani"), false, 16, {}, {});
    QVERIFY(html.startsWith(QStringLiteral(
        "<div dir=\"rtl\" style=\"text-align:left; width:100%; margin:0; padding:10px;\">")));
    QVERIFY(html.contains(QStringLiteral("font-family:'Amiri'; font-size:16pt; margin:5px;")));
    QVERIFY(html.contains(QStringLiteral("أولئك على هدى")));
    // The reference is two points smaller than the verse, here 16 - 2 = 14. The word joiners and
    // the no-break space keep it from being split across lines.
    QVERIFY(html.contains(QStringLiteral("<span style=\"color:#006400; font-size:14pt;\">(2\u2060-"
                                         "\u2060البقرة\u00A05)</span>")));
    // On the dark theme the reference is a green that can be read there.
    QVERIFY(QuranDelegate::format_row_html(row, QStringLiteral("uthmani"), false, 16, {}, {}, true)
                .contains(QStringLiteral("color:#66BB6A;")));
    QVERIFY(!html.contains(QStringLiteral("&#9733;")));

    // The prefix added by verse() proves that the simplified text was chosen, and the pinned flag
    // puts the star directly before it.
    const QString simplified
        = QuranDelegate::format_row_html(row, QStringLiteral("simplified"), true, 16, {}, {});
    QVERIFY(simplified.contains(QStringLiteral("مبسط أولئك")));
    QVERIFY(simplified.contains(
        QStringLiteral("<span style=\"color: goldenrod;\">&#9733;</span> مبسط")));

    // Without a chapter name the reference keeps its separators, leaving the number 2, a hyphen,
    // the space and the number 5.
    VerseResult nameless = row;
    nameless.chapter.clear();
    QVERIFY(QuranDelegate::format_row_html(nameless, QStringLiteral("uthmani"), false, 16, {}, {})
                .contains(QStringLiteral(">(2\u2060-\u2060\u00A05)</span>")));
}

void TestDelegates::translation_line_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("right_to_left");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("colour"); // empty: the row's own text colour
    // The angle brackets and the ampersand would be lost or read as markup if the text were not
    // escaped.
    QTest::newRow("English, light") << QStringLiteral("a <guidance> & mercy") << false << false
                                    << false << QStringLiteral("#4d4d4d");
    QTest::newRow("Urdu, dark") << QStringLiteral("آیت کا ترجمہ") << true << true << false
                                << QStringLiteral("#b3b3b3");
    QTest::newRow("selected") << QStringLiteral("a line") << false << false << true << QString();
}

// The HTML is first searched as a string and then laid out in a text document, because position
// and direction show up only after layout. The expected size is 20 * 0.8 = 16 points.
void TestDelegates::translation_line()
{
    // The line is set below the verse, never over it, in its own direction and colour, escaped
    // as text, and in the interface font at 0.8 of the verse size.
    QFETCH(QString, text);
    QFETCH(bool, right_to_left);
    QFETCH(bool, dark);
    QFETCH(bool, selected);
    QFETCH(QString, colour);
    const VerseResult row = verse(2, 5, QStringLiteral("أولئك على هدى من ربهم"));
    // The caller escapes the text before handing it over; the comparison with the raw text further
    // down would fail if it were escaped twice.
    const QuranDelegate::TranslationLine line{text.toHtmlEscaped(), right_to_left,
                                              {QStringLiteral("DejaVu Sans")}};
    const QString html = QuranDelegate::format_row_html(row, QStringLiteral("uthmani"), false, 20,
                                                        {}, {}, dark, selected, line);
    QVERIFY(html.contains(QStringLiteral("font-family:'DejaVu Sans'; font-size:16pt;")));
    // For "#4d4d4d" the search is for "color:#4d4d4d", which must be there. For the selected row
    // the colour is empty, so the search shrinks to "color:#" and must find nothing: no
    // hexadecimal colour of that form may remain in the row.
    QCOMPARE(html.contains(QStringLiteral("color:#")
                           + QString(colour).remove(QLatin1Char('#'))),
             !colour.isEmpty());
    QTextDocument doc;
    // With a right-to-left default, the English line can come out left-to-right only if its own
    // markup says so.
    QTextOption option = doc.defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    doc.setDefaultTextOption(option);
    doc.setHtml(html);
    // The width makes the document lay itself out in lines, as the rectangles read below need.
    doc.setTextWidth(400);
    QTextBlock verse_block;
    QTextBlock line_block;
    // The verse block also holds the reference, so it is found by a part of its text, while the
    // translation has to fill its block exactly and in unescaped form.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(QStringLiteral("أولئك")))
            verse_block = block;
        if (block.text() == text)
            line_block = block;
    }
    // A block that was not found stays default constructed and is invalid, so this stops the test
    // before its rectangle is used.
    QVERIFY(verse_block.isValid() && line_block.isValid());
    const QRectF verse_rect = doc.documentLayout()->blockBoundingRect(verse_block);
    const QRectF line_rect = doc.documentLayout()->blockBoundingRect(line_block);
    QVERIFY(line_rect.top() >= verse_rect.bottom());
    QCOMPARE(line_block.textDirection(), right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
    // The size may sit on the block's own character format or on its first piece of text, so
    // either is accepted, with a small tolerance for rounding.
    QVERIFY(qAbs(line_block.charFormat().fontPointSize() - 16) < 0.01
            || qAbs(line_block.begin().fragment().charFormat().fontPointSize() - 16) < 0.01);
}

void TestDelegates::highlight_words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("expected");

    const auto red = [](const QString &w) -> QString {
        return QStringLiteral("<span style=\"color: red;\">") + w + QStringLiteral("</span>");
    };
    // Both matches lie inside longer words, and the letters before them must stay outside the
    // marks.
    QTest::newRow("inside a longer word")
        << QStringLiteral("بالله والله") << QStringList{"الله"} << QStringLiteral("red")
        << QStringLiteral("ب") + red("الله") + " و" + red("الله");
    QTest::newRow("dark theme colour")
        << QStringLiteral("الله") << QStringList{"الله"} << QStringLiteral("yellow")
        << QStringLiteral("<span style=\"color: yellow;\">الله</span>");
    // An empty colour turns marking off even though there is a word to find.
    QTest::newRow("switched off") << QStringLiteral("بالله") << QStringList{"الله"} << QString()
                                  << QStringLiteral("بالله");
    // The expected marks hold the searched word as it was given, so both "Allah" and "ALLAH" come
    // out as "allah".
    QTest::newRow("case-insensitive, as configured")
        << QStringLiteral("Allah ALLAH") << QStringList{"allah"} << QStringLiteral("red")
        << red("allah") + " " + red("allah");
    // An empty string matches at every position, so it has to be skipped for the text to stay
    // unchanged.
    QTest::newRow("empty word ignored") << QStringLiteral("نور") << QStringList{QString()}
                                        << QStringLiteral("red") << QStringLiteral("نور");
}

void TestDelegates::highlight_words()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QString, color);
    QFETCH(QString, expected);
    const QString html = QuranDelegate::format_row_html(
        verse(1, 1, text), QStringLiteral("uthmani"), false, 16, words, color);
    // The end of the paragraph tag in front and the reference's span behind enclose the expected
    // text, so a stray mark anywhere in the verse fails the check too.
    QVERIFY2(html.contains(QStringLiteral("margin:5px;\">") + expected + QStringLiteral(" <span")),
             qPrintable(html));
}

void TestDelegates::match_marks_follow_the_theme_data()
{
    QTest::addColumn<bool>("found_dark");
    QTest::addColumn<bool>("shown_dark");
    QTest::newRow("found and shown light") << false << false;
    QTest::newRow("found dark, shown light") << true << false;
    QTest::newRow("found light, shown dark") << false << true;
    QTest::newRow("found and shown dark") << true << true;
}

void TestDelegates::match_marks_follow_the_theme()
{
    // A row keeps the marks of the theme it was found in; it is drawn with the shown theme's.
    QFETCH(bool, found_dark);
    QFETCH(bool, shown_dark);
    // Two marks are used so that rewriting just the first one would be noticed.
    const QString marked = QStringLiteral("ذلك ") + Highlighter::span_open(found_dark)
        + QStringLiteral("الكتاب</span> لا ريب ") + Highlighter::span_open(found_dark)
        + QStringLiteral("فيه</span>");
    const QString html = QuranDelegate::format_row_html(
        verse(2, 2, marked), QStringLiteral("uthmani"), false, 16, {}, {}, shown_dark);
    // Both marks must have the shown theme's opening tag, and none may keep the other theme's.
    QCOMPARE(html.count(Highlighter::span_open(shown_dark)), 2);
    QCOMPARE(html.count(Highlighter::span_open(!shown_dark)), 0);
    QVERIFY(html.contains(QStringLiteral("الكتاب</span> لا ريب ")));
}

void TestDelegates::backgrounds_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("expected"); // invalid: nothing filled

    // A row that is both selected and pinned has a colour of its own in each theme, neither the
    // plain selection nor the plain pin colour.
    QTest::newRow("selected pinned, light") << true << true << false << QColor("#9B8F3D");
    QTest::newRow("selected pinned, dark") << true << true << true << QColor("#797944");
    QTest::newRow("selected") << true << false << false << QColor(0x30, 0x8c, 0xc6);
    QTest::newRow("pinned, light") << false << true << false << QColor("#F0E68C");
    QTest::newRow("pinned, dark") << false << true << true << QColor("#3b3b1f");
    QTest::newRow("plain") << false << false << false << QColor();
}

void TestDelegates::backgrounds()
{
    QFETCH(bool, selected);
    QFETCH(bool, pinned);
    QFETCH(bool, dark);
    QFETCH(QColor, expected);

    PaintWindow window;
    // Pinned by reference: the row itself is an ordinary result.
    window.model.updateResults({verse(2, 5, QStringLiteral("نص"))});
    if (pinned)
        window.pinned << qMakePair(2, 5);
    // Declared after the window, the delegate is destroyed first, while the view it was given
    // still exists.
    QuranDelegate delegate(QStringLiteral("uthmani"), window.view, dark);
    window.present_to(delegate);
    const QColor corner = painted_corner(delegate, window.model.index(0), selected);
    // Names are compared as "#rrggbb", so a difference in how the two colours are stored does not
    // matter. A plain row must leave the corner fully transparent.
    if (expected.isValid())
        QCOMPARE(corner.name(), expected.name());
    else
        QCOMPARE(corner.alpha(), 0);
}

void TestDelegates::selected_row_colours_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("selected");
    QTest::newRow("light") << false << false;
    QTest::newRow("light, selected") << false << true;
    QTest::newRow("dark") << true << false;
    QTest::newRow("dark, selected") << true << true;
}

// On the selection blue neither the reference's green nor a mark's red or yellow can be read:
// a selected row draws them in its text colour, the marks bold and underlined.
void TestDelegates::selected_row_colours()
{
    QFETCH(bool, dark);
    QFETCH(bool, selected);
    // The row carries a mark already in its text, and a different word is passed to be marked
    // while formatting, so both ways of marking are covered.
    VerseResult row = verse(2, 5, QStringLiteral("أولئك على ") + Highlighter::span_open(false)
                                      + QStringLiteral("هدى</span>"));
    const QString html = QuranDelegate::format_row_html(
        row, QStringLiteral("uthmani"), false, 16, {QStringLiteral("أولئك")},
        dark ? QStringLiteral("yellow") : QStringLiteral("red"), dark, selected);
    // These are the reference's greens for both themes, followed by the reds and yellows of marks
    // in hexadecimal and by name.
    const QStringList colours{QStringLiteral("#006400"), QStringLiteral("#66BB6A"),
                              QStringLiteral("#ff0000"), QStringLiteral("#FFFF00"),
                              QStringLiteral("color: red"), QStringLiteral("color: yellow")};
    const bool coloured = std::any_of(colours.begin(), colours.end(),
                                      [&](const QString &c) { return html.contains(c); });
    // One of these colours is enough for an unselected row, but a selected row may contain none of
    // them.
    QCOMPARE(coloured, !selected);
    // A selected row has two underlines, one for the mark in the text and one for the searched
    // word.
    QCOMPARE(html.count(QStringLiteral("text-decoration: underline")), selected ? 2 : 0);
    QVERIFY(html.contains(QStringLiteral("هدى</span>")));
}

void TestDelegates::current_row_frame_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("framed");
    QTest::newRow("current, not selected") << false << true << true;
    // No separate frame is expected here, because the selection already fills the row.
    QTest::newRow("current and selected: the selection shows it") << true << true << false;
    QTest::newRow("not current") << false << false << false;
}

// The keyboard's current row is seen even when Ctrl+arrows left it unselected.
void TestDelegates::current_row_frame()
{
    QFETCH(bool, selected);
    QFETCH(bool, current);
    QFETCH(bool, framed);
    PaintWindow window;
    window.model.updateResults({verse(2, 5, QStringLiteral("نص"))});
    QuranDelegate delegate(QStringLiteral("uthmani"), window.view, false);
    window.present_to(delegate);
    const QImage image = painted_row(delegate, window.model.index(0), selected, current);
    const QColor highlight(0x30, 0x8c, 0xc6);
    // The left edge and the bottom edge, where no text is drawn.
    for (const QPoint &edge : {QPoint(0, 60), QPoint(200, image.height() - 1)}) {
        // When the row is selected nothing is compared, since the selection fill covers these
        // edges whether or not there is a frame.
        if (framed)
            QCOMPARE(image.pixelColor(edge).name(), highlight.name());
        else if (!selected)
            QCOMPARE(image.pixelColor(edge).alpha(), 0);
    }
}

void TestDelegates::font_size()
{
    PaintWindow window;
    window.resize(600, 400);
    window.model.updateResults({verse(2, 5, QStringLiteral("ذلك الكتاب لا ريب فيه"))});
    QuranDelegate delegate(QStringLiteral("uthmani"), window.view, false);
    window.present_to(delegate);
    QCOMPARE(delegate.base_font_size(), 16);
    QStyleOptionViewItem option;
    // The height is zero because it is what sizeHint has to find out; the row gets 600 pixels of
    // width.
    option.rect = QRect(0, 0, 600, 0);
    const int before = delegate.sizeHint(option, window.model.index(0)).height();

    // The spy is connected before the size changes, or the signal would be missed. One signal with
    // an invalid index stands for the whole list rather than a single row.
    QSignalSpy changed(&delegate, &QAbstractItemDelegate::sizeHintChanged);
    delegate.update_font_size(20);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!changed.at(0).at(0).value<QModelIndex>().isValid());
    const QString html = delegate._format_text(window.model.row_at(0), delegate.version(), false);
    QVERIFY(html.contains(QStringLiteral("font-size:20pt")));
    // The reference stays two points below the verse after the change: 20 - 2 = 18.
    QVERIFY(html.contains(QStringLiteral("font-size:18pt")));
    QVERIFY(delegate.sizeHint(option, window.model.index(0)).height() > before);
    // An invalid index has no record to measure and yields an empty size.
    QCOMPARE(delegate.sizeHint(option, QModelIndex()), QSize(0, 0));
}

// Compares the sizes the delegate settles on with sizes measured directly from the same records,
// and then with the heights the view really uses.
void TestDelegates::long_lists_settle_on_true_sizes()
{
    PaintWindow window;
    window.resize(600, 400);
    window.show();
    // The window must be on screen so that the viewport has its real width before rows are
    // measured for it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *delegate = new QuranDelegate(QStringLiteral("uthmani"), window.view, false);
    window.present_to(*delegate);
    window.view->setItemDelegate(delegate);
    window.view->setWordWrap(true);
    VerseResults rows;
    // The text is repeated one to seven times, for example twice for ayah 1 and once for ayah 7,
    // so row heights differ and one estimate cannot suit them all.
    for (int i = 1; i <= 300; ++i)
        rows << verse(2, i,
                      QStringLiteral("ذلك الكتاب لا ريب فيه هدى للمتقين ").repeated(i % 7 + 1));
    // Ayah 150 is row 149, as rows count from 0. Its star is part of what is measured, so it must
    // be pinned before the rows are laid out.
    window.pinned << qMakePair(2, 150);
    window.model.updateResults(rows);
    // The model may show a long result in portions, so it is asked for more until all 300 rows are
    // there.
    while (window.model.rowCount() < rows.size())
        window.model.load_remaining_results();
    window.view->doItemsLayout();
    // Rows off screen start from an estimate; soon every row has its true size.
    QTRY_VERIFY_WITH_TIMEOUT(!delegate->has_pending_measures(), 10000);
    // The style is taken at the viewport's width, since the same text wraps to a different height
    // at another width.
    const QuranDelegate::RowStyle style = delegate->row_style(window.view->viewport()->width());
    for (int row : {0, 5, 60, 149, 299}) {
        const VerseResult &record = window.model.row_at(row);
        // The pinned flag is passed by hand because this static function does not consult the
        // window's pins.
        const QSize expected = QuranDelegate::measure(record, row == 149, style);
        // The option is empty and has no width, so the answer has to come from the size already
        // measured.
        QCOMPARE(delegate->sizeHint(QStyleOptionViewItem(), window.model.index(row)), expected);
        // The view may apply new sizes a little later than the delegate knows them, so the height
        // is polled rather than compared once.
        QTRY_COMPARE(window.view->visualRect(window.model.index(row)).height(), expected.height());
    }
}

// The theme changes the colours of the rows, not their sizes: after a switch every row keeps
// its measured size, and nothing waits to be measured again.
void TestDelegates::theme_switch_keeps_the_measured_sizes()
{
    PaintWindow window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *delegate = new QuranDelegate(QStringLiteral("uthmani"), window.view, false);
    window.present_to(*delegate);
    window.view->setItemDelegate(delegate);
    VerseResults rows;
    for (int i = 1; i <= 200; ++i)
        rows << verse(2, i, QStringLiteral("ذلك الكتاب لا ريب فيه ").repeated(i % 5 + 1));
    window.model.updateResults(rows);
    while (window.model.rowCount() < rows.size())
        window.model.load_remaining_results();
    window.view->doItemsLayout();
    // Every row must be measured before the switch, or rows still waiting from the first layout
    // would fail the check below.
    QTRY_VERIFY_WITH_TIMEOUT(!delegate->has_pending_measures(), 10000);

    // The delegate starts light, so going dark and then light makes both passes a real change.
    for (const bool dark : {true, false}) {
        delegate->update_theme(dark);
        // The layout makes the view ask for sizes again. Had the switch dropped them, rows would
        // now be waiting, and the check follows at once so that they could not be measured in the
        // meantime.
        window.view->doItemsLayout();
        QVERIFY(!delegate->has_pending_measures());
    }
}

// Fills the cache to its limit of 100 and then adds one more size, which shows which entry gives
// way.
void TestDelegates::bookmark_size_cache()
{
    QStandardItemModel model;
    for (int i = 0; i < 101; ++i) {
        auto *item = new QStandardItem(QStringLiteral("<b>البقرة - الآية %1</b>").arg(i + 1));
        // The timestamps are equal and the surah is always 2, so the ayah is what keeps the keys
        // apart.
        item->setData(
            QVariantMap{{QStringLiteral("surah"), 2},
                        {QStringLiteral("ayah"), i + 1},
                        {QStringLiteral("timestamp"), QStringLiteral("2024-01-01 10:00:00")}},
            Qt::UserRole);
        model.appendRow(item);
    }
    BookMarksDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 40);
    const QString first = BookMarksDelegate::cache_key(model.index(0, 0));
    QCOMPARE(first, QStringLiteral("2024-01-01 10:00:00-2-1"));
    const QSize size = delegate.sizeHint(option, model.index(0, 0));
    QVERIFY(size.height() > 8);
    // Together with row 0 above, rows 1 to 99 bring the cache to exactly 100 entries.
    for (int i = 1; i < 100; ++i)
        delegate.sizeHint(option, model.index(i, 0));
    QCOMPARE(delegate.cache_size(), 100);
    delegate.sizeHint(option, model.index(0, 0)); // reading does not refresh
    // Cached sizes do not follow the width.
    option.rect.setWidth(50);
    // At a width of 50 the text could wrap differently, so an equal size shows that the stored one
    // was returned.
    QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), size);
    // Row 100 is the 101st key. It pushes out row 0, the oldest entry, although that was read
    // again just before; if reading counted as use, row 1 would have gone instead.
    delegate.sizeHint(option, model.index(100, 0));
    QCOMPARE(delegate.cache_size(), 100);
    QVERIFY(!delegate.is_cached(first));
    QVERIFY(delegate.is_cached(BookMarksDelegate::cache_key(model.index(1, 0))));
    delegate.clear_cache();
    QCOMPARE(delegate.cache_size(), 0);
}

void TestDelegates::shortcut_table_cells()
{
    QStandardItemModel model(1, 1);
    // A long run of wide letters makes sure there is text to find across the cell.
    model.setItem(0, 0, new QStandardItem(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWW")));
    QTableView table;
    table.setModel(&model);
    ShortsTableDelegate delegate(15, 15);
    QCOMPARE(delegate.left(), 15);

    QImage image(300, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.widget = &table;
    // Enabled and active are set along with selected so that the palette's normal, active colours
    // apply.
    option.state = QStyle::State_Selected | QStyle::State_Enabled | QStyle::State_Active;
    option.palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    option.palette.setColor(QPalette::HighlightedText, Qt::white);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();

    // With 15 pixels kept free on both sides of a 300 pixel cell, the fill runs from 15 to 285, so
    // 7 and 292 fall in the untouched margins.
    QCOMPARE(image.pixelColor(7, 15).alpha(), 0); // inset on the left
    QCOMPARE(image.pixelColor(292, 15).alpha(), 0); // and on the right
    // The pixel lies in the top rows of the cell, above the letters, where the plain selection
    // colour shows.
    QCOMPARE(image.pixelColor(150, 1).name(), QStringLiteral("#0000ff"));
    // The letters are drawn in black, not in the palette's white.
    bool dark_text = false;
    // The scan stops at the first dark pixel between the margins. Pure blue has a lightness of 127
    // and white 255, so neither the fill nor white letters would pass the limit of 40.
    for (int x = 15; x < 285 && !dark_text; ++x)
        for (int y = 0; y < 30 && !dark_text; ++y)
            dark_text = image.pixelColor(x, y).lightness() < 40;
    QVERIFY(dark_text);
}

// The macro creates the application object that widgets need and runs the slots. The moc file is
// included below it because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(TestDelegates)
#include "test_delegates.moc"
