/*
 * Drives a DetailView over the small text and store of DetailFixture and reads the outcome back
 * from the view's text document, its notes widget and the clipboard. display_ayah is expected to
 * move both the verses and the note to a reference, while render_context redraws the verses and
 * leaves the note alone. The helpers flatten the document into formatted fragments or verse
 * numbers, so that tests compare what is shown rather than HTML. The view gets raw pointers to the
 * fixture's engine and store, so each test creates the fixture first and it is destroyed last.
 */
#include "detail_fixture.h"
#include "models/translations/translation.h"
#include "utils/colour_contrast.h"
#include "views/detail_view.h"
#include "views/widgets/notes_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>

namespace {

// A stretch of text in one character format, with the layout direction of the block it stands in.
// An invalid background means that none was set.
struct Fragment
{
    QString text;
    QColor foreground;
    QColor background;
    QFont font;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

// Walks the blocks in document order and the fragments within each. Qt starts a new fragment where
// the character format changes, so a verse and its differently coloured reference come out as two
// entries. Blank fragments are dropped and the rest trimmed, which lets tests compare text without
// regard to spacing.
QVector<Fragment> fragments(const QTextDocument *document)
{
    QVector<Fragment> list;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // A brush with no style still reports a colour, black by default, so the style has to
            // be tested to tell "no background" from a black one.
            list.append({fragment.text().trimmed(), format.foreground().color(),
                         format.background().style() == Qt::NoBrush ? QColor()
                                                                    : format.background().color(),
                         format.font(), block.blockFormat().layoutDirection()});
        }
    }
    return list;
}

// The verse numbers whose references the document shows, in order.
QVector<int> shown_ayahs(const QTextDocument *document, int surah)
{
    QVector<int> ayahs;
    // For "(1-الفاتحة 2)" the captures are 1, the name and 2. The name must be free of spaces, as
    // both names in the fixture are.
    const QRegularExpression reference(QStringLiteral("\\((\\d+)-(\\S+) (\\d+)\\)"));
    auto it = reference.globalMatch(document->toPlainText());
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(1).toInt() == surah)
            ayahs.append(match.captured(3).toInt());
    }
    return ayahs;
}

// Sets the reference alone and leaves the texts empty, so verse text seen in the view cannot have
// come from the row.
VerseResult reference(int surah, int ayah)
{
    VerseResult row;
    row.surah = surah;
    row.ayah = ayah;
    return row;
}

// A translation holding 1:1 to 1:3 of the fixture text, "Verse n"; the third carries "<b>",
// which is text.
std::shared_ptr<const Translation> fixture_translation(const QString &folder, bool right_to_left)
{
    const QString path = folder + QStringLiteral("/xx.txt");
    UiFixture::write(path, QStringLiteral("1|1|Verse 1\n1|2|Verse 2\n1|3|Verse <b>3\n"));
    return std::make_shared<const Translation>(
        Translation::load({QStringLiteral("xx"), QStringLiteral("xx"), {}, {}, {}, right_to_left},
                          path, QStringLiteral("xx.txt")));
}

} // namespace

class TestDetailView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any fixture or view exists. The temporary directory is a member, so it
    // lasts through all the tests.
    void initTestCase() { isolate_user_files(m_home.path()); }
    // QTest calls this before each test function and again before each of its data rows, so the
    // mode does not depend on what an earlier case left behind.
    void init() { UserPrompt::set_test_mode(true); }

    void context_range_data();
    void context_range();
    void colours_follow_the_theme_data();
    void colours_follow_the_theme();
    void version_chooses_the_script();
    void translation_under_each_verse_data();
    void translation_under_each_verse();
    void another_version_keeps_the_note_being_edited();
    void invalid_reference_shows_nothing();
    void back_button_only_outside_edit_mode();
    void note_of_the_verse_is_shown();
    void selected_verse_text_keeps_the_copy_key();

private:
    QTemporaryDir m_home;
};

// The context is twelve verses on either side, cut at the ends of the surah: 150 gives 138 to 162,
// while 200 gives 188 and stops at 200.
void TestDetailView::context_range_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("short surah, whole of it") << 1 << 3 << 1 << 7;
    QTest::newRow("middle") << 2 << 150 << 138 << 162;
    QTest::newRow("first verse") << 2 << 1 << 1 << 13;
    QTest::newRow("last verse") << 2 << 200 << 188 << 200;
    // The boundary case: 13 - 12 is exactly 1, so the full twelve verses before are shown and
    // nothing is cut.
    QTest::newRow("twelve before reach the start") << 2 << 13 << 1 << 25;
}

void TestDetailView::context_range()
{
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(int, first);
    QFETCH(int, last);
    DetailFixture fixture;
    DetailView view(fixture.db.get(), fixture.engine.get());
    view.display_ayah(reference(surah, ayah), *fixture.engine, QStringLiteral("simplified"), false);

    QVector<int> expected;
    for (int a = first; a <= last; ++a)
        expected.append(a);
    // Comparing whole lists also catches a verse that is repeated, missing or out of order, not
    // just wrong ends.
    QCOMPARE(shown_ayahs(view.text_browser->document(), surah), expected);

    // Only the chosen verse carries the marking.
    QStringList marked;
    for (const Fragment &fragment : fragments(view.text_browser->document())) {
        if (fragment.background == QColor(QStringLiteral("#F7E7A0")))
            marked.append(fragment.text);
    }
    // The optional result is dereferenced directly, which holds because every reference in the
    // table exists in the fixture text.
    const QString verse = *fixture.engine->get_verse(surah, ayah);
    // A list of exactly one text shows that neither a neighbour nor the verse's own reference has
    // the marking's background.
    QCOMPARE(marked, QStringList{verse});
    QCOMPARE(view.notes_widget->current_surah, std::optional<int>(surah));
    QCOMPARE(view.notes_widget->current_ayah, std::optional<int>(ayah));
}

void TestDetailView::colours_follow_the_theme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reference");
    QTest::newRow("light") << false << QStringLiteral("#000000") << QStringLiteral("#1565C0");
    QTest::newRow("dark") << true << QStringLiteral("#FFFFFF") << QStringLiteral("#90CAF9");
}

void TestDetailView::colours_follow_the_theme()
{
    QFETCH(bool, dark);
    QFETCH(QString, text);
    QFETCH(QString, reference);
    DetailFixture fixture;
    DetailView view(fixture.db.get(), fixture.engine.get());
    QPalette palette = view.palette();
    // Both data rows use the same dark window colour. The document background must therefore come
    // from the palette, and the text colours from the dark argument.
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#202124")));
    view.setPalette(palette);
    // The fetched column named reference hides the helper function, so the helper needs the ::
    // prefix here.
    view.display_ayah(::reference(1, 3), *fixture.engine, QStringLiteral("simplified"), dark);

    const QTextDocument *document = view.text_browser->document();
    QCOMPARE(document->rootFrame()->frameFormat().background().color(),
             QColor(QStringLiteral("#202124")));
    // Counts the fragments found. Without it the loop would pass when none of the three texts was
    // in the document.
    int checked = 0;
    for (const Fragment &fragment : fragments(document)) {
        if (fragment.text == QStringLiteral("الحمد 3")) {
            QCOMPARE(fragment.foreground, QColor(Qt::black)); // the marking keeps black text
            ++checked;
        } else if (fragment.text == QStringLiteral("الحمد 2")) {
            QCOMPARE(fragment.foreground, QColor(text));
            ++checked;
        } else if (fragment.text == QStringLiteral("(1-الفاتحة 2)")) {
            QCOMPARE(fragment.foreground, QColor(reference));
            ++checked;
        }
    }
    QCOMPARE(checked, 3);
}

void TestDetailView::version_chooses_the_script()
{
    DetailFixture fixture;
    DetailView view(fixture.db.get(), fixture.engine.get());
    view.display_ayah(reference(1, 2), *fixture.engine, QStringLiteral("uthmani"), false);
    QVERIFY(view.text_browser->toPlainText().contains(QStringLiteral("ٱلْحَمْدُ 2")));
    // The uthmani spelling differs in its first letter and its vowel marks, so it does not contain
    // the plain word. Finding that word would mean simplified text was mixed in.
    QVERIFY(!view.text_browser->toPlainText().contains(QStringLiteral("الحمد")));
    view.display_ayah(reference(1, 2), *fixture.engine, QStringLiteral("simplified"), false);
    QVERIFY(view.text_browser->toPlainText().contains(QStringLiteral("الحمد 2")));
}

void TestDetailView::translation_under_each_verse_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("colour"); // empty: any colour that reads
    QTest::addColumn<bool>("right_to_left");
    QTest::newRow("light") << false << QStringLiteral("#efefef") << QStringLiteral("#4d4d4d")
                           << false;
    QTest::newRow("dark, right to left")
        << true << QStringLiteral("#333333") << QStringLiteral("#b3b3b3") << true;
    // On #777777 the usual #b3b3b3 has a contrast of about 2.1, and even white reaches only about
    // 4.48, just under the 4.5 that WCAG AA asks for normal text. Black gives about 4.69, so a
    // colour that passes has to be nearly black although the theme is dark.
    QTest::newRow("dark on a grey the usual colour does not read on")
        << true << QStringLiteral("#777777") << QString() << false;
}

void TestDetailView::translation_under_each_verse()
{
    QFETCH(bool, dark);
    QFETCH(QString, background);
    QFETCH(QString, colour);
    QFETCH(bool, right_to_left);
    DetailFixture fixture;
    DetailView view(fixture.db.get(), fixture.engine.get());
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, QColor(background));
    view.setPalette(palette);
    std::shared_ptr<const Translation> shown = fixture_translation(m_home.path(), right_to_left);
    // The pointer is captured by reference, so resetting it later in the test changes what the
    // view gets without setting a new source.
    view.set_translation_source([&shown] { return shown; });
    view.display_ayah(reference(1, 2), *fixture.engine, QStringLiteral("simplified"), dark);

    // Each verse the translation holds is followed by its line, escaped, before the next verse.
    const auto listing = [&view] {
        QStringList lines;
        for (const QString &line : view.text_browser->toPlainText().split(QLatin1Char('\n'))) {
            // Blank lines and outer spaces are dropped, so the comparison covers the text and its
            // order but not the spacing.
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        return lines;
    };
    QStringList expected;
    for (int ayah = 1; ayah <= 7; ++ayah) {
        // arg replaces both places of %1, so ayah 3 gives "الحمد 3 (1-الفاتحة 3)". With
        // translations for three of the seven verses, ten lines are expected. "<b>" survives in
        // plain text only if it was escaped; read as markup, it would vanish.
        expected << QStringLiteral("الحمد %1 (1-الفاتحة %1)").arg(ayah);
        if (ayah <= 3)
            expected << (ayah == 3 ? QStringLiteral("Verse <b>3")
                                   : QStringLiteral("Verse %1").arg(ayah));
    }
    QCOMPARE(listing(), expected);

    // In the interface font at 0.8 of the verses' 16 points, in the translation's direction,
    // in a secondary colour that reads on the background at WCAG AA.
    bool seen = false;
    for (const Fragment &fragment : fragments(view.text_browser->document())) {
        // 1:1 is a neighbour of the displayed 1:2, so this looks at a translation line outside the
        // marked verse.
        if (fragment.text != QStringLiteral("Verse 1"))
            continue;
        seen = true;
        QCOMPARE(fragment.font.family(), QApplication::font().family());
        // QCOMPARE compares doubles with a small tolerance, so a rounding error passes, but a size
        // rounded to 13 points does not.
        QCOMPARE(fragment.font.pointSizeF(), 12.8);
        QCOMPARE(fragment.direction, right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
        if (!colour.isEmpty())
            QCOMPARE(fragment.foreground, QColor(colour));
        QVERIFY(colour_contrast::contrast_ratio(fragment.foreground.name(), background)
                >= colour_contrast::kTextMinimum);
        // The line has to differ from the main text colour of its theme, white in the dark one and
        // black in the light one.
        QVERIFY(fragment.foreground != QColor(dark ? Qt::white : Qt::black));
    }
    QVERIFY(seen);

    // The source is asked at each rendering: hidden, the lines go and the verses stay.
    shown.reset();
    // The same verse is drawn again with the source now returning null. Dropping the three
    // translation lines from the ten expected leaves the seven verses.
    view.render_context(reference(1, 2), *fixture.engine, QStringLiteral("simplified"), dark);
    QStringList verses;
    for (const QString &line : qAsConst(expected)) {
        if (!line.startsWith(QStringLiteral("Verse")))
            verses << line;
    }
    QCOMPARE(listing(), verses);
}

void TestDetailView::another_version_keeps_the_note_being_edited()
{
    DetailFixture fixture;
    DetailView view(fixture.db.get(), fixture.engine.get());
    view.display_ayah(reference(1, 2), *fixture.engine, QStringLiteral("simplified"), false);
    view.notes_widget->enable_editing();
    // This text is not saved, so it exists only in the editor, and loading the note again from the
    // store would lose it.
    view.notes_widget->editor->setPlainText(QStringLiteral("لم يحفظ بعد"));
    // Only the script changes, hence render_context and not display_ayah: the verses must be
    // redrawn while the edit mode and the typed text stay.
    view.render_context(reference(1, 2), *fixture.engine, QStringLiteral("uthmani"), false);
    QVERIFY(view.text_browser->toPlainText().contains(QStringLiteral("ٱلْحَمْدُ 2")));
    QVERIFY(view.notes_widget->is_editing());
    QCOMPARE(view.notes_widget->editor->toPlainText(), QStringLiteral("لم يحفظ بعد"));
}

void TestDetailView::invalid_reference_shows_nothing()
{
    DetailFixture fixture;
    // The fixture has two surahs, so 9:1 has a note in the store but no verse in the text.
    fixture.db->add_note(9, 1, QStringLiteral("ملاحظة على مرجع غير موجود"));
    DetailView view(fixture.db.get(), fixture.engine.get());
    // A valid verse is shown first, so the empty browser checked below proves that old content was
    // cleared, not merely that nothing was drawn.
    view.display_ayah(reference(1, 3), *fixture.engine, QStringLiteral("simplified"), false);
    view.display_ayah(reference(9, 1), *fixture.engine, QStringLiteral("simplified"), false);
    QVERIFY(view.text_browser->toPlainText().trimmed().isEmpty());
    QCOMPARE(view.notes_widget->current_surah, std::optional<int>(9));
    QCOMPARE(view.notes_widget->editor->toPlainText(), QStringLiteral("ملاحظة على مرجع غير موجود"));
    // One past the last ayah of surah 2. The surah exists, so this checks that the reference is
    // refused rather than moved to the nearest verse.
    view.display_ayah(reference(2, 201), *fixture.engine, QStringLiteral("simplified"), false);
    QVERIFY(view.text_browser->toPlainText().trimmed().isEmpty());
}

void TestDetailView::back_button_only_outside_edit_mode()
{
    DetailFixture fixture;
    DetailView view(fixture.db.get(), fixture.engine.get());
    view.display_ayah(reference(1, 1), *fixture.engine, QStringLiteral("simplified"), false);
    QSignalSpy back(&view, &DetailView::backRequested);
    QPushButton *button = view.notes_widget->back_button;

    button->click();
    QCOMPARE(back.count(), 1);

    view.notes_widget->edit_checkbox->setChecked(true);
    QVERIFY(!button->isEnabled());
    // Qt ignores click() on a disabled button, so this call alone would not show whether the view
    // itself holds back in edit mode.
    button->click();
    emit button->clicked(); // even a click that reached it would not go back
    QCOMPARE(back.count(), 1);

    view.notes_widget->edit_checkbox->setChecked(false);
    QVERIFY(button->isEnabled());
    // The count going from 1 to 2 shows that leaving edit mode restores the way back, with one
    // signal for one click.
    button->click();
    QCOMPARE(back.count(), 2);
}

void TestDetailView::note_of_the_verse_is_shown()
{
    DetailFixture fixture;
    fixture.db->add_note(2, 150, QStringLiteral("تدبر"));
    DetailView view(fixture.db.get(), fixture.engine.get());
    view.display_ayah(reference(2, 150), *fixture.engine, QStringLiteral("simplified"), false);
    QCOMPARE(view.notes_widget->editor->toPlainText(), QStringLiteral("تدبر"));
    QCOMPARE(view.notes_widget->verse_label->text(),
             QStringLiteral("تدبر الآية 150 من سورة البقرة"));
    // The next verse has no note, so the editor must be emptied and not keep the text of 2:150.
    view.display_ayah(reference(2, 151), *fixture.engine, QStringLiteral("simplified"), false);
    QVERIFY(view.notes_widget->editor->toPlainText().isEmpty());
}

void TestDetailView::selected_verse_text_keeps_the_copy_key()
{
    DetailFixture fixture;
    QWidget window;
    // The window owns the view and the shortcut. It is declared after the fixture, so it is
    // destroyed first and takes the view with it while the store and engine still exist.
    auto *view = new DetailView(fixture.db.get(), fixture.engine.get(), &window);
    auto *copy_rows = new QShortcut(QKeySequence::Copy, &window);
    QSignalSpy window_copy(copy_rows, &QShortcut::activated);
    window.show();
    QApplication::setActiveWindow(&window);
    // A shortcut fires only in the active window, so the key presses have to wait until the window
    // system has activated it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    view->display_ayah(reference(1, 3), *fixture.engine, QStringLiteral("simplified"), false);
    view->text_browser->setFocus();

    // Without a selection the key is the window's; with one the text is copied.
    QTest::keyClick(view->text_browser, Qt::Key_C, Qt::ControlModifier);
    // Qt offers a key to the focused widget before it triggers a shortcut, and a widget that
    // accepts the offer keeps the key. With nothing selected the browser has to let it go, so the
    // window's shortcut counts 1.
    QCOMPARE(window_copy.count(), 1);
    view->text_browser->selectAll();
    QTest::keyClick(view->text_browser, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(window_copy.count(), 1);
    // Selecting all takes in the whole surah around 1:3, so the clipboard is searched for the
    // verse and its reference, not compared as a whole.
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("الحمد 3 (1-الفاتحة 3)")));

    // The same for the note while it is read-only.
    fixture.db->add_note(1, 4, QStringLiteral("نص الملاحظة"));
    // Displaying the verse after the note was stored is what brings the note into the editor.
    view->display_ayah(reference(1, 4), *fixture.engine, QStringLiteral("simplified"), false);
    QVERIFY(view->notes_widget->editor->isReadOnly());
    view->notes_widget->editor->setFocus();
    view->notes_widget->editor->selectAll();
    QTest::keyClick(view->notes_widget->editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(window_copy.count(), 1);
    // The editor holds the note alone, so an exact comparison is possible, and it also shows that
    // the earlier verse text was replaced.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("نص الملاحظة"));
}

// Widgets, shortcuts and the clipboard need an application object, which this macro creates before
// it runs the tests.
QTEST_MAIN(TestDetailView)
#include "test_detail_view.moc"
