// The mushaf page view over the real pages: its keys as a table (the page shown and the current
// verse after each, at the first and the last page too, with one page and with a spread), the
// reading session it shares with the verse list, and both themes painted.
#include "../ui/ui_fixture.h"
#include "models/divisions/divisions.h"
#include "models/listing/verse_rows.h"
#include "models/mushaf/mushaf_font.h"
#include "models/mushaf/mushaf_pages.h"
#include "utils/colour_contrast.h"
#include "utils/theme.h"
#include "views/mushaf/mushaf_page_view.h"
#include "views/mushaf/page_colours.h"
#include "views/mushaf/page_view_switch.h"
#include "views/reading/reading_session.h"
#include "views/reading/verse_list_view.h"

#include <QAction>
#include <QListView>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The pages, the divisions and the mushaf's font file are all taken from this tree.
const ResourceLayout kTree = ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT));

// Loaded once and kept until the program ends, so the pages outlive every view that is given them.
const MushafPages &pages()
{
    static const MushafPages mushaf = MushafPages::load(kTree);
    return mushaf;
}

const Divisions &divisions()
{
    static const Divisions all = Divisions::load(kTree);
    return all;
}

// Turns "2:255" into surah 2 and ayah 255, so that the tables can name verses as plain text.
VerseRef v(const QString &text)
{
    return {text.section(QLatin1Char(':'), 0, 0).toInt(),
            text.section(QLatin1Char(':'), 1).toInt()};
}

// The way back from v(), for comparing verses as text. No verse gives an empty text, so a missing
// one shows up as a difference in a comparison.
QString text(const std::optional<VerseRef> &verse)
{
    return verse ? QStringLiteral("%1:%2").arg(verse->surah).arg(verse->ayah) : QString();
}

// One page fits 600x900; two stand side by side at 1400x900.
const QSize kOnePage(600, 900);
// keys() expects a spread exactly when a row's size equals this one, so a row with any other size
// is held to show a single page.
const QSize kSpread(1400, 900);

// Takes the three colour channels and leaves the opacity out.
colour_contrast::Rgb rgb(const QColor &colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

} // namespace

// The first tests drive a view of its own through a ReadingSession, the later ones a whole
// MainWindow or the view's painting and colours. The temporary folder is shared by all tests of
// the run, so what one window stores there can be met by the next.
class TestMushafPageView : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

    // The view gets plain pointers to the session and the theme, so both must outlive it. The
    // tests declare them before the view, which is then destroyed first. The theme may be null.
    std::unique_ptr<MushafPageView> make_view(ReadingSession &session, const Theme *theme,
                                              const QSize &size)
    {
        auto view = std::make_unique<MushafPageView>(&session, pages(), divisions(), QStringList(),
                                                     theme, mushaf_font::file(kTree));
        view->resize(size);
        view->show();
        return view;
    }

private slots:
    // Runs once before the other tests, so the user's files are set apart before any window or
    // view is made.
    void initTestCase() { isolate_user_files(m_home.path()); }

    void keys_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("selection"); // the verses selected, by blanks

        // A null selection and an empty one mean different things: left out, the selection is
        // expected to be the current verse alone, while "" expects nothing to be selected.
        const auto row
            = [](const char *name, QSize size, const char *from, int key, int page,
                 const char *current, const char *selection = nullptr, bool shift = false) {
                  QTest::newRow(name) << size << QString::fromLatin1(from) << key << shift << page
                                      << QString::fromLatin1(current)
                                      << QString::fromLatin1(selection ? selection : current);
                  // A key that changes nothing leaves the selection as it was: empty here.
              };
        // Turning the page also moves the current verse: 2:255 is on page 42, and 2:257 is the
        // first verse taken on page 43.
        row("Left turns to the next page", kOnePage, "2:255", Qt::Key_Left, 43, "2:257");
        row("PageDown too", kOnePage, "2:255", Qt::Key_PageDown, 43, "2:257");
        row("Right to the previous page", kOnePage, "2:255", Qt::Key_Right, 41, "2:249");
        row("PageUp too", kOnePage, "2:255", Qt::Key_PageUp, 41, "2:249");
        row("no page before the first", kOnePage, "1:3", Qt::Key_Right, 1, "1:3", "");
        row("no page after the last", kOnePage, "114:2", Qt::Key_Left, 604, "114:2", "");
        // Pages 41 and 42 stand side by side, so the next spread begins at 43. page() gives 42
        // before the key, the page of the verse, and the first page of the new spread after it.
        row("a spread turns by two", kSpread, "2:255", Qt::Key_Left, 43, "2:257");
        // With a single page the same key would go from 43 to 42; here it passes 42 and lands on
        // 41.
        row("back by two", kSpread, "2:257", Qt::Key_Right, 41, "2:249");
        row("pages 1 and 2 open together", kSpread, "1:1", Qt::Key_Left, 3, "2:6");
        row("back to the opening spread", kSpread, "2:6", Qt::Key_PageUp, 1, "1:1");
        row("nothing after the last spread", kSpread, "114:2", Qt::Key_PageDown, 604, "114:2", "");
        row("Home: the surah's first page", kOnePage, "2:255", Qt::Key_Home, 2, "2:1");
        // The last page is shown, but the current verse is 2:283, with which that page begins, and
        // not the last verse of the surah.
        row("End: its last page", kOnePage, "2:255", Qt::Key_End, 49, "2:283");
        // The page stays the same and the current verse still moves, from 114:3 to 114:1. Page 604
        // begins with an earlier surah, so the verse taken must be the first of the surah being
        // read.
        row("End on a surah of one page", kOnePage, "114:3", Qt::Key_End, 604, "114:1");
        row("Down within the page", kOnePage, "2:255", Qt::Key_Down, 42, "2:256");
        row("Down off the page turns it", kOnePage, "2:256", Qt::Key_Down, 43, "2:257");
        row("Up off the page turns back", kOnePage, "2:253", Qt::Key_Up, 41, "2:252");
        // The verse cannot move, yet it ends up selected. This differs from a page key at the
        // first page, which leaves the selection empty.
        row("Up at the first verse", kOnePage, "1:1", Qt::Key_Up, 1, "1:1");
        row("Down at the last verse", kOnePage, "114:6", Qt::Key_Down, 604, "114:6");
        row("Down into the next surah", kOnePage, "1:7", Qt::Key_Down, 2, "2:1");
        row("Shift+Down selects a run", kOnePage, "2:256", Qt::Key_Down, 43, "2:257", "2:256 2:257",
            true);
        // The selection is listed from the verse where it began towards the current one, so going
        // up gives 2:253 before 2:252.
        row("Shift+Up too", kOnePage, "2:253", Qt::Key_Up, 41, "2:252", "2:253 2:252", true);
    }
    void keys()
    {
        QFETCH(QSize, size);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, page);
        QFETCH(QString, current);
        QFETCH(QString, selection);

        ReadingSession session;
        // Set before the view is made, because the check on page() below expects the view to open
        // at the session's verse.
        session.set_current_verse(v(from), ReadingSession::Origin::Program);
        const auto view = make_view(session, nullptr, size);
        QCOMPARE(view->shows_spread(), size == kSpread);
        QCOMPARE(view->page(), pages().page_of(v(from)));
        QTest::keyClick(view.get(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(view->page(), page);
        QCOMPARE(text(session.current_verse()), current);
        QStringList selected;
        // The order is kept in the joined text, so a selection with the right verses in the wrong
        // order fails.
        for (const VerseRef &verse : session.selection())
            selected << text(verse);
        QCOMPARE(selected.join(QLatin1Char(' ')), selection);
    }

    void clicks_and_the_recitation_move_the_page()
    {
        ReadingSession session;
        session.set_current_verse(VerseRef{2, 255}, ReadingSession::Origin::Program);
        const auto view = make_view(session, nullptr, kOnePage);
        // The rectangles are used as click positions in the view, so both clicks have to happen
        // while page 42 is still the one shown.
        const page_layout::Page &page = view->layout_of(42);
        // A word of the page's last line: its verse becomes current; Shift+click extends.
        const page_layout::Word &last = page.lines.last().words.last();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, last.rect.center().toPoint());
        QCOMPARE(text(session.current_verse()), QStringLiteral("2:256"));
        const page_layout::Word &first = page.lines.first().words.first();
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier,
                          first.rect.center().toPoint());
        QCOMPARE(text(session.current_verse()), QStringLiteral("2:253"));
        // From 2:256 back to 2:253 makes four verses, both ends included.
        QCOMPARE(session.selection().size(), 4);

        // The recitation reaching a verse of another page turns to it; the reader's verse stays.
        session.set_recited_verse(VerseRef{3, 1}, ReadingSession::Origin::Recitation);
        QCOMPARE(view->page(), 50);
        // The recited verse and the current verse are kept apart: the page has gone to 50 while
        // the reader's place is still on 42.
        QCOMPARE(text(session.current_verse()), QStringLiteral("2:253"));
        // A verse made current elsewhere (the list) turns the page to it.
        session.set_current_verse(VerseRef{18, 1}, ReadingSession::Origin::List);
        QCOMPARE(view->page(), 293);

        // The wheel turns pages: down to the next, up to the previous, a notch at a time.
        const auto wheel = [&](int delta) {
            const QPoint at(view->width() / 2, view->height() / 2);
            // The distance is given as an angle, where 120 is one notch, and the pixel distance is
            // left empty. sendEvent returns after the view has handled the event, so the page can
            // be checked right away.
            QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(view.get(), &event);
        };
        wheel(-120);
        QCOMPARE(view->page(), 294);
        wheel(60); // half a notch of a fine wheel turns nothing yet
        QCOMPARE(view->page(), 294);
        // The two halves add up to 60 + 60 = 120, one full notch, and only then does the page turn
        // back.
        wheel(60);
        QCOMPARE(view->page(), 293);
    }

    void page_and_list_share_the_reading_session()
    {
        MainWindow::Setup setup;
        setup.data_folder = m_home.filePath(QStringLiteral("store"));
        MainWindow w(setup);
        w.resize(1200, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window fills its list after it is shown, so the test waits for a listing before it
        // asks for a verse.
        QVERIFY(QTest::qWaitFor([&] { return w.listing().has_value(); }, 3000));
        QTest::qWait(150);
        w.load_surah_from_current_ayah(2, 255);
        QTRY_COMPARE(text(w.reading_session()->current_verse()), QStringLiteral("2:255"));

        w.findChild<QAction *>(QStringLiteral("toggle_page_view"))->trigger();
        // Fetched after the switch was triggered, because the window has no page view while the
        // list is the chosen view.
        MushafPageView *view = w.page_switch()->page_view();
        QVERIFY(view && view->isVisible());
        QVERIFY(!w.verse_list()->isVisible());
        QCOMPARE(view->page(), 42);
        // The menu's switch keeps one page at a time whatever the screen's size (so that the
        // turns below land on 50).
        w.findChild<QAction *>(QStringLiteral("mushaf_single_page"))->trigger();
        QVERIFY(view->single_page() && !view->shows_spread());
        // A verse made current on the page is the list's current verse, in another surah too.
        QTest::keyClick(view, Qt::Key_Down);
        // Read without waiting: 2:256 is in the surah already listed, so the list has only to move
        // its current row.
        std::optional<VerseResult> row = verse_at(w.verse_list()->currentIndex());
        QVERIFY(row);
        QCOMPARE(QStringLiteral("%1:%2").arg(row->surah).arg(row->ayah), QStringLiteral("2:256"));
        // Eight presses lead from page 42 to 50. The limit of 50 keeps the test from hanging if
        // the page stops turning.
        for (int i = 0; i < 50 && view->page() < 50; ++i)
            QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(view->page(), 50);
        // Surah 3 has to be listed first, so the row is read anew at each try. The row left by the
        // last try is the one whose ayah is checked next.
        QTRY_VERIFY((row = verse_at(w.verse_list()->currentIndex())) && row->surah == 3);
        QCOMPARE(row->ayah, 1);

        // And back: the list shows the page's verse; a verse chosen there opens its page.
        w.findChild<QAction *>(QStringLiteral("toggle_page_view"))->trigger();
        QVERIFY(w.verse_list()->isVisible() && !view->isVisible());
        QTest::keyClick(w.verse_list(), Qt::Key_Down);
        QCOMPARE(text(w.reading_session()->current_verse()), QStringLiteral("3:2"));
        w.load_surah_from_current_ayah(18, 10);
        QTRY_COMPARE(text(w.reading_session()->current_verse()), QStringLiteral("18:10"));
        w.findChild<QAction *>(QStringLiteral("toggle_page_view"))->trigger();
        // The expected page is looked up from the verse, so the check holds for the place and not
        // for a fixed number.
        QCOMPARE(view->page(), pages().page_of(VerseRef{18, 10}));
    }

    void the_choice_survives_a_restart()
    {
        // The test before this one leaves its own choice of view in the settings. This one has to
        // begin with the list, as the check for a missing page view shows.
        clear_settings();
        MainWindow::Setup setup;
        setup.data_folder = m_home.filePath(QStringLiteral("store"));
        {
            // The inner block destroys this window before the next is made, which is what stands
            // for the restart.
            MainWindow w(setup);
            w.show();
            QVERIFY(QTest::qWaitFor([&] { return w.listing().has_value(); }, 3000));
            QTest::qWait(150);
            QVERIFY(!w.page_switch()->page_view()); // nothing of it while the list is chosen
            w.findChild<QAction *>(QStringLiteral("toggle_page_view"))->trigger();
            QVERIFY(w.page_switch()->page_shown());
            QTest::qWait(20);
        }
        MainWindow again(setup);
        again.show();
        QTRY_VERIFY(again.page_switch()->page_shown());
        QVERIFY(!again.verse_list()->isVisible());
        again.findChild<QAction *>(QStringLiteral("toggle_page_view"))->trigger();
        QTest::qWait(20);
        QVERIFY(again.verse_list()->isVisible());
        // Made while the second window is still open, so the choice must have been stored when the
        // view was switched and not only when a window closes.
        MainWindow third(setup);
        third.show();
        // A fixed wait, because the page view must stay away. A check that polls would pass at
        // once, before the window had time to bring the page back.
        QTest::qWait(300);
        QVERIFY(!third.page_switch()->page_shown());
    }

    void both_themes_are_painted()
    {
        ReadingSession session;
        session.set_current_verse(VerseRef{2, 255}, ReadingSession::Origin::Program);
        Theme theme;
        // The theme is passed in here, so the same view has to follow set_dark() in the loop
        // without being made again.
        const auto view = make_view(session, &theme, kOnePage);
        const page_layout::Page &page = view->layout_of(42);
        // A point of the paper outside the frame, and the middle of a word of 2:255.
        const QPoint paper(12, 12);
        const QPoint inside = page.lines[9].rect.center().toPoint();
        for (const bool dark : {false, true}) {
            theme.set_dark(dark);
            const PageColours colours = PageColours::of(dark);
            // Paints the view into an image at once, with the theme just set. Pixels are then read
            // at the view's own coordinates.
            const QImage image = view->grab().toImage();
            QCOMPARE(image.pixelColor(paper), colours.page);
            // The current verse's background under its words, and its words in the text colour.
            int text_pixels = 0;
            int background_pixels = 0;
            const QRect line = page.lines[9].rect.toRect();
            // Samples every second pixel of one row through the middle of the tenth line. Only
            // exact colours are counted, so the blended pixels at the edges of letters fall into
            // neither sum.
            for (int x = line.left(); x < line.right(); x += 2) {
                const QColor pixel = image.pixelColor(x, line.center().y());
                text_pixels += pixel == colours.text;
                background_pixels += pixel == colours.current;
            }
            QVERIFY2(text_pixels > 0, dark ? "dark" : "light");
            QVERIFY2(background_pixels > line.width() / 8, dark ? "dark" : "light");
            // A true dark page: dark paper, light text.
            QCOMPARE(colours.page.lightness() < 60, dark);
            Q_UNUSED(inside);
        }
    }

    void a_missing_font_falls_back_once()
    {
        ReadingSession session;
        MushafPageView view(&session, pages(), divisions(), QStringList(), nullptr,
                            QStringLiteral("/nonexistent/uthmanic-hafs-v22.ttf"));
        // Set up before the view is shown, so that a signal sent while showing or painting is
        // counted too.
        QSignalSpy missing(&view, &MushafPageView::font_missing);
        view.resize(kOnePage);
        view.show();
        QVERIFY(!view.ensure_font());
        view.grab();
        view.show_page(43);
        view.grab();
        // Showing, asking for the font, painting twice and turning the page each give a chance to
        // report the font. The signal must still come only once.
        QCOMPARE(missing.count(), 1);
        QCOMPARE(view.font_family(), QStringLiteral("Amiri Quran"));
        // The verse's end is the program's own sign before the number: "۝٢٥٥".
        bool found = false;
        // Page 43 is the one shown by now; the layout of 42 can be asked for all the same.
        for (const page_layout::Line &line : view.layout_of(42).lines) {
            for (const page_layout::Word &word : line.words)
                found = found
                    || (word.verse == VerseRef{2, 255} && word.ends_verse
                        && word.text.endsWith(QStringLiteral("\u00A0۝٢٥٥")));
        }
        QVERIFY(found);
    }

    void the_colours_read_at_wcag_aa()
    {
        for (const bool dark : {false, true}) {
            const PageColours c = PageColours::of(dark);
            // The margin text is held to the same limit as the verses on all four backgrounds, the
            // coloured ones included.
            for (const QColor &background : {c.page, c.current, c.selected, c.recited}) {
                QVERIFY(colour_contrast::contrast_ratio(rgb(c.text), rgb(background)) >= 4.5);
                QVERIFY(colour_contrast::contrast_ratio(rgb(c.margin_text), rgb(background))
                        >= 4.5);
            }
            // The frame and the marks are compared with the bare page only, and at 3 to 1, the
            // level WCAG AA sets for graphics and large text.
            QVERIFY(colour_contrast::contrast_ratio(rgb(c.frame), rgb(c.page)) >= 3.0);
            QVERIFY(colour_contrast::contrast_ratio(rgb(c.mark), rgb(c.page)) >= 3.0);
        }
    }
};

// Widgets are shown and painted here, so the full application object is needed.
QTEST_MAIN(TestMushafPageView)
#include "test_mushaf_page_view.moc"
