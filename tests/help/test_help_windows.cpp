// The shortcut table, the help page's coverage of every key, and the help window without its
// browser engine. The main window must not load the engine at start-up or for the table.
#include "../ui/ui_fixture.h"
#include "utils/colour_contrast.h"
#include "utils/compact_help_table.h"
#include "utils/help_page_style.h"
#include "utils/settings.h"
#include "views/dialogs/help/compact_help_dialog.h"
#include "views/dialogs/help/help_dialog.h"
#include "views/dialogs/help/help_view_loader.h"
#include "views/dialogs/help/text_help_view.h"
#include "views/shorts_table_delegate.h"

#include <QAction>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <unistd.h>

namespace {

// Linux lists the files mapped into the process in /proc/self/maps, so a loaded engine library
// shows up there by name, whoever loaded it. The list covers the whole process, not just the
// current test.
bool browser_engine_mapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return true; // cannot tell: let the check fail loudly
    return maps.readAll().contains("libQt5WebEngine");
}

// A file that cannot be opened gives an empty text and no error. Tests that use it need a check
// that fails on an empty page.
QString read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Every key named in a "shortcut-key" cell of a table of the page, in Qt's portable form. A
// cell may name several keys separated by " / ".
QSet<QString> keys_in_tables(const QString &page)
{
    QSet<QString> keys;
    // The match is the shortest one, so it ends at the first closing tag and does not run on into
    // the next table. The dot has to match line breaks too, as a table spans several lines. A
    // table tag with attributes is not matched.
    const QRegularExpression table(QStringLiteral("<table>(.*?)</table>"),
                                   QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression cell(QStringLiteral("<td class=\"shortcut-key\">(.*?)</td>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    auto tables = table.globalMatch(page);
    while (tables.hasNext()) {
        auto cells = cell.globalMatch(tables.next().captured(1));
        while (cells.hasNext()) {
            QString text = cells.next().captured(1);
            // Tags inside the cell are removed first, so "<b>Ctrl+Up</b> / <b>Ctrl+Down</b>"
            // becomes "Ctrl+Up / Ctrl+Down" and gives two keys. The separator includes its spaces,
            // so a slash that is itself part of a key does not split it.
            text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
            for (const QString &part : text.split(QStringLiteral(" / "))) {
                // Reading the text as a key sequence and writing it out again gives one spelling
                // for each key. The program's keys go through the same form, so the two sets can
                // be compared as strings.
                const QKeySequence key = QKeySequence::fromString(part.trimmed());
                if (!key.isEmpty())
                    keys << key.toString();
            }
        }
    }
    return keys;
}

colour_contrast::Rgb rgb(const QColor &colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

// `layer` drawn over `under` when it has a colour of its own.
colour_contrast::Rgb over(const QBrush &layer, const colour_contrast::Rgb &under)
{
    // A format without a background of its own has no brush; whatever lies beneath shows through.
    if (layer.style() == Qt::NoBrush)
        return under;
    // The layer's opacity goes into the mix, so a half-transparent cell is judged by the colour
    // that is really seen.
    return colour_contrast::blend(rgb(layer.color()), under, layer.color().alphaF());
}

// Every piece of text of the rich-text view whose colour reads at less than 4.5:1 on what it
// is drawn on: the page, a table, its cell, the paragraph and the text's own background, each
// drawn over the one before.
QStringList unreadable_text(const QTextBrowser &browser)
{
    QStringList found;
    const QTextDocument *document = browser.document();
    // The root frame carries the background of the page's body. If the page sets none, the view's
    // own base colour is what the text stands on.
    const colour_contrast::Rgb page
        = over(document->rootFrame()->frameFormat().background(),
               rgb(browser.viewport()->palette().color(QPalette::Base)));
    // The blocks are the paragraphs of the document in order, those inside table cells included,
    // so one loop reaches all the text.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Each paragraph starts again from the page colour, otherwise the background of one table
        // would carry over to the text after it.
        colour_contrast::Rgb under = page;
        const QTextCursor cursor(block);
        // currentTable() is null outside a table, where the table and cell layers are left out.
        if (QTextTable *table = cursor.currentTable()) {
            under = over(table->format().background(), under);
            under = over(table->cellAt(cursor).format().background(), under);
        }
        under = over(block.blockFormat().background(), under);
        // A fragment is a run of text with one format, so a paragraph with a coloured key in it is
        // checked piece by piece.
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // White space has no visible colour and would only give false findings.
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const colour_contrast::Rgb back = over(format.background(), under);
            // Text without a colour of its own is drawn in the palette's text colour, so that one
            // is measured.
            const colour_contrast::Rgb text = format.foreground().style() == Qt::NoBrush
                ? rgb(browser.palette().color(QPalette::Text))
                : rgb(format.foreground().color());
            const double ratio = colour_contrast::contrast_ratio(text, back);
            // The finding gives both colours, the ratio and the first 30 characters, enough to
            // find the place. The page's text is put in last, so a percent sign in it is not taken
            // for a place marker.
            if (ratio < colour_contrast::kTextMinimum)
                found << QStringLiteral("%1 on %2 (%3:1): %4")
                             .arg(colour_contrast::to_hex(text), colour_contrast::to_hex(back))
                             .arg(ratio, 0, 'f', 2)
                             .arg(fragment.text().left(30));
        }
    }
    return found;
}

// Receives links in place of a real browser. QDesktopServices calls its handler by the method's
// name, so the class needs Q_OBJECT, and `open` has to be a slot that takes a QUrl.
class LinkRecorder : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { opened << url; }

public:
    QList<QUrl> opened;
};

} // namespace

// Each test makes its own main window from a new fixture. The window is a local variable of the
// test, so it is gone before cleanup() destroys the fixture it was set up from. Several tests
// replace the engine's module file or an environment variable; both belong to the whole process
// and have to be put back.
class TestHelpWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shortcut_table_by_key();
    void shortcut_table_reads_in_the_dark_theme();
    void browser_engine_not_loaded_by_start_up_or_table();
    void page_names_every_key();
    void page_is_a_well_formed_guide();
    void help_window_without_the_engine_module();
    void text_view_reads_in_both_themes_data();
    void text_view_reads_in_both_themes();
    void help_window_as_root_keeps_the_program_alive();
    void f1_opens_and_closes_the_guide();

private:
    // Gives a null pointer if the window does not get ready, so callers check the result before
    // they use it.
    std::unique_ptr<MainWindow> open_window();
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
};

void TestHelpWindows::initTestCase()
{
    // Runs once, ahead of the first init(), so the temporary home is in place before settings are
    // cleared or a window is made. The folder lasts as long as the test object.
    isolate_user_files(m_home.path());
}

void TestHelpWindows::init()
{
    // The settings are cleared before the fixture is made, so each test begins without what an
    // earlier one stored, such as the dark theme.
    clear_settings();
    m_fixture = std::make_unique<UiFixture>();
    m_fixture->set_pinned({});
}

void TestHelpWindows::cleanup()
{
    // Qt Test calls cleanup() after a failed test as well, so a fixture never lasts into the next
    // one.
    m_fixture.reset();
}

std::unique_ptr<MainWindow> TestHelpWindows::open_window()
{
    auto w = std::make_unique<MainWindow>(m_fixture->setup());
    w->resize(1000, 700);
    w->show();
    w->activateWindow();
    // The tests send keys that act as shortcuts, and those work only in the active window. QVERIFY
    // cannot be used here, as it returns without a value; a null pointer reports the failure
    // instead.
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    // The verses are not there as soon as the window is shown. The wait lets events run until
    // there is a listing, for 2 s at most.
    if (!QTest::qWaitFor([&] { return w->listing().has_value(); }, 2000))
        return nullptr;
    return w;
}

void TestHelpWindows::shortcut_table_by_key()
{
    const auto w = open_window();
    QVERIFY(w);
    // The key goes to the results list and not to the window, which shows that the shortcut works
    // from where the user normally is.
    QTest::keyClick(w->results_view(), Qt::Key_H, Qt::ControlModifier);
    const QList<CompactHelpDialog *> dialogs = w->findChildren<CompactHelpDialog *>();
    QCOMPARE(dialogs.size(), 1);
    CompactHelpDialog *dialog = dialogs.constFirst();
    QVERIFY(dialog->isVisible());
    // The table must not block the main window, as it is read while the program is in use.
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("اختصارات لوحة المفاتيح"));
    QCOMPARE(dialog->size(), QSize(700, 600));
    QCOMPARE(dialog->font().family(), QStringLiteral("Amiri"));
    QCOMPARE(dialog->font().pointSize(), 14);

    QTableWidget *table = dialog->table();
    QCOMPARE(table->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(table->columnCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("الاختصار"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("الوظيفة"));
    QVERIFY(!table->verticalHeader()->isVisible());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    auto *delegate = qobject_cast<ShortsTableDelegate *>(table->itemDelegate());
    QVERIFY(delegate);
    // The two margins of 15 are the 30 pixels added to the text width in the check of the first
    // column further down.
    QCOMPARE(delegate->left(), 15);
    QCOMPARE(delegate->right(), 15);

    const QVector<CompactHelpRow> &rows = compact_help_rows();
    QCOMPARE(table->rowCount(), 74);
    int headings = 0;
    int empty = 0;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Row numbers in the window and in compact_help_rows() run side by side, so the source row
        // decides what its cells must look like.
        const CompactHelpRow &expected = rows.at(row);
        const QTableWidgetItem *first = table->item(row, 0);
        const QTableWidgetItem *second = table->item(row, 1);
        switch (expected.kind) {
        case CompactHelpRow::Kind::Heading:
            ++headings;
            // A heading stretches over both columns, so only the first cell is looked at.
            QCOMPARE(table->columnSpan(row, 0), 2);
            QCOMPARE(first->text(), expected.shortcut);
            QCOMPARE(first->textAlignment(), int(Qt::AlignCenter));
            QCOMPARE(first->background().color(), QColor(QStringLiteral("#5D6D7E")));
            break;
        case CompactHelpRow::Kind::Empty:
            ++empty;
            // The empty row has no items at all, and item() gives null for it. Code that walks the
            // table has to allow for that.
            QVERIFY(!first && !second);
            break;
        case CompactHelpRow::Kind::Entry:
            QCOMPARE(table->columnSpan(row, 0), 1);
            // The key is shown between the embedding marks U+202A and U+202C, which keep it left
            // to right in this right-to-left table. A search for the bare key text would not match
            // the whole cell.
            QCOMPARE(first->text(), QChar(0x202A) + expected.shortcut + QChar(0x202C));
            QCOMPARE(first->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
            QCOMPARE(second->text(), expected.description);
            break;
        }
    }
    QCOMPARE(headings, 9);
    QCOMPARE(empty, 1);
    // The longest key is not cut off by the first column.
    QVERIFY(table->columnWidth(0)
            >= table->fontMetrics().horizontalAdvance(QStringLiteral("Ctrl + Up / Ctrl + Down"))
                + 30);

    // "إغلاق" hides the window; the key shows the same one again.
    auto *close = dialog->findChild<QPushButton *>();
    QCOMPARE(close->text(), QStringLiteral("إغلاق"));
    close->click();
    QVERIFY(!dialog->isVisible());
    // The dialog had the focus, so the main window has to be active again before its shortcut can
    // work.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w->results_view(), Qt::Key_H, Qt::ControlModifier);
    // The same list of pointers as before means that closing only hid the dialog and that the key
    // did not build a second one.
    QCOMPARE(w->findChildren<CompactHelpDialog *>(), dialogs);
    QVERIFY(dialog->isVisible());
}

void TestHelpWindows::shortcut_table_reads_in_the_dark_theme()
{
    // Black text on the dark window grey would be unreadable: the table stays light.
    const auto w = open_window();
    QVERIFY(w);
    // The theme is switched before the dialog exists, so the dialog is built under the dark style
    // sheet.
    w->theme_action()->setChecked(true);
    w->show_compact_help();
    auto *dialog = w->findChild<CompactHelpDialog *>();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Only the viewport is taken, so the header and the frame do not count towards the brightness
    // of the cells.
    const QImage image = dialog->table()->viewport()->grab().toImage();
    qint64 lightness = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            lightness += qGray(image.pixel(x, y));
    }
    // The loops visit the offsets 0, 4, 8 and so on, which is the size divided by 4 and rounded
    // up: a height of 10 gives the rows 0, 4 and 8, and (10 + 3) / 4 is 3.
    const qint64 samples = qint64((image.height() + 3) / 4) * ((image.width() + 3) / 4);
    // The mean grey runs from 0 to 255. Black text and the headings, whose #5D6D7E has a grey of
    // about 106, pull it down, so the limit of 180 lies well below white but far above a dark
    // table.
    QVERIFY2(lightness / samples > 180, qPrintable(QString::number(lightness / samples)));
    QCOMPARE(dialog->table()->palette().color(QPalette::Text), QColor(Qt::black));
    // The cells keep the window's font under the dark style sheet.
    QCOMPARE(dialog->table()->font().family(), QStringLiteral("Amiri"));
    QCOMPARE(dialog->table()->font().pointSize(), 14);
}

void TestHelpWindows::browser_engine_not_loaded_by_start_up_or_table()
{
    const auto w = open_window();
    QVERIFY(w);
    // The first check covers start-up, the second the table. A library loaded by an earlier test
    // would show up here as well, so this test is declared ahead of those that open the help
    // window.
    QVERIFY(!browser_engine_mapped());
    w->show_compact_help();
    QVERIFY(!browser_engine_mapped());
}

void TestHelpWindows::page_names_every_key()
{
    // The page in the build tree is the one the program finds.
    const QString path = QStringLiteral(NURVELO_TREE_ROOT "/resources/help/help_ar.html");
    // Canonical paths have links and ".." resolved, so two spellings of the same file compare
    // equal.
    QCOMPARE(QFileInfo(HelpDialog::default_page_path()).canonicalFilePath(),
             QFileInfo(path).canonicalFilePath());
    const QSet<QString> documented = keys_in_tables(read_file(path));

    // The keys come from the window's key table, the menu table, the actions of a live window and
    // a fixed list. The same key may turn up several times, which does no harm.
    QStringList program;
    for (const MainWindow::KeyBinding &binding : MainWindow::window_key_table())
        program << binding.keys;
    for (const MainWindow::MenuEntry &entry : MainWindow::menu_table()) {
        // One menu entry may hold several keys, so its text is split and each key is looked up by
        // itself.
        for (const QKeySequence &key : QKeySequence::listFromString(entry.keys))
            program << key.toString();
    }
    const auto w = open_window();
    QVERIFY(w);
    for (const QAction *action : w->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts())
            program << key.toString();
    }
    // The keys of the dialogs' own key tables and of the lists and fields.
    program << QStringLiteral("Up") << QStringLiteral("Down") << QStringLiteral("Return")
            << QStringLiteral("F2") << QStringLiteral("Ctrl+Up") << QStringLiteral("Ctrl+Down")
            << QStringLiteral("Ctrl+N") << QStringLiteral("Ctrl+F") << QStringLiteral("Esc")
            << QStringLiteral("Del") << QStringLiteral("Ctrl+S") << QStringLiteral("Ctrl+C");
    QStringList missing;
    // The check goes one way: each key of the program must be on the page, but a key that is only
    // on the page is not reported. All missing keys are gathered first, so one run names them all.
    for (const QString &keys : qAsConst(program)) {
        if (keys.isEmpty())
            continue;
        QString key = QKeySequence(keys).toString();
        // Qt treats Return and Enter as two different keys. Only the bare key is renamed; with a
        // modifier it would be looked up as Return.
        if (key == u"Return")
            key = QStringLiteral("Enter"); // the page names the key as it is labelled
        if (!documented.contains(key))
            missing << key;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
}

void TestHelpWindows::page_is_a_well_formed_guide()
{
    const QString page
        = read_file(QStringLiteral(NURVELO_TREE_ROOT "/resources/help/help_ar.html"));
    QCOMPARE(page.count(QStringLiteral("</head>")), 1); // where the dark style goes
    QVERIFY(page.contains(QStringLiteral("<html lang=\"ar\" dir=\"rtl\">")));
    QVERIFY(page.contains(QStringLiteral("\"Amiri\"")));
    QVERIFY(page.contains(QStringLiteral("Tanzil Project")));
    QVERIFY(page.contains(QStringLiteral("https://tanzil.net")));
    // Every link of the table of contents leads to a place in the page.
    QSet<QString> ids;
    // The space before "id" keeps attributes that merely end in those letters, such as data-id,
    // from being taken as targets.
    auto found = QRegularExpression(QStringLiteral(" id=\"([^\"]+)\"")).globalMatch(page);
    while (found.hasNext())
        ids << found.next().captured(1);
    auto links = QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(page);
    int count = 0;
    while (links.hasNext()) {
        const QString target = links.next().captured(1);
        QVERIFY2(ids.contains(target), qPrintable(target));
        ++count;
    }
    // Without a lower limit the loop would also pass on a page where no link was found at all.
    QVERIFY(count >= 20);
}

void TestHelpWindows::help_window_without_the_engine_module()
{
    // A broken installation without the engine's module still shows the guide, plainly.
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("help_ar.html"));
    UiFixture::write(page,
                     QStringLiteral("<html><head></head><body><p>دليل</p>"
                                    "<a href=\"https://tanzil.net\">tanzil</a></body></html>"));
    // The name lies in the new temporary folder where no such file was made, so loading the module
    // is bound to fail.
    HelpViewLoader::set_module_file(dir.filePath(QStringLiteral("missing.so")));
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the engine would be allowed, even as root
    // The guard also runs when a failed check leaves the test early. Otherwise the false module
    // path and the variable would stay set for the tests that follow.
    const auto restore = qScopeGuard([] {
        HelpViewLoader::set_module_file({});
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    });
    QWidget parent;
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Help: the page viewer module")));
    // The first call builds the dialog with the small page. The function that returns true makes
    // it dark, which the style sheet check below relies on.
    HelpDialog *dialog = HelpDialog::instance(
        &parent, [] { return true; }, page);
    // A second call for the same parent returns the dialog already there, even with another
    // function and no page.
    QCOMPARE(HelpDialog::instance(&parent, [] { return false; }), dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("دليل استخدام Nurvelo"));
    QCOMPARE(dialog->size(), QSize(800, 600));
    // The text view is the fallback. Had the engine been used, the cast would give null and the
    // test would stop here.
    auto *view = dynamic_cast<TextHelpView *>(dialog->view());
    QVERIFY(view);
    dialog->show();
    QVERIFY(view->browser()->toPlainText().contains(QStringLiteral("دليل")));
    QVERIFY(view->browser()->styleSheet().contains(QStringLiteral("#333333")));

    LinkRecorder recorder;
    // Links with https go to the recorder for the moment, so the test opens no real browser. The
    // signal is sent directly, which spares finding the link's place on screen.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
    emit view->browser()->anchorClicked(QUrl(QStringLiteral("https://tanzil.net")));
    // The handler is taken away before the comparison: a failed check returns at once, and the
    // recorder is a local object that must not stay registered.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl(QStringLiteral("https://tanzil.net"))});
    // The guide is still shown, so the view passed the link on and did not go there itself.
    QVERIFY(view->browser()->toPlainText().contains(QStringLiteral("دليل")));
}

void TestHelpWindows::text_view_reads_in_both_themes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestHelpWindows::text_view_reads_in_both_themes()
{
    // The guide without the browser engine, as the help window gives it the page.
    QFETCH(bool, dark);
    const QString page
        = read_file(QStringLiteral(NURVELO_TREE_ROOT "/resources/help/help_ar.html"));
    // An unread or empty page has no text that could fail, so this makes sure that the real guide
    // was loaded.
    QVERIFY(page.contains(QStringLiteral("shortcut-key")));
    TextHelpView view;
    view.resize(800, 600);
    // The dark case gets the same added style and the matching background. The empty base URL is
    // enough, as only the page's own text and colours are examined.
    view.set_page(dark ? help_with_dark_style(page) : page, QUrl(),
                  QColor(dark ? QStringLiteral("#333") : QStringLiteral("#FFF")));
    view.show();
    // The page has to be laid out at its shown size before the widths below mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QStringList unreadable = unreadable_text(*view.browser());
    QVERIFY2(unreadable.isEmpty(),
             qPrintable(QString::number(unreadable.size()) + QStringLiteral(" pieces, first: ")
                        + unreadable.value(0)));
    // Nothing is wider than the view (a long preformatted line was), so no text is cut off.
    const QTextDocument *document = view.browser()->document();
    // idealWidth() is the width the text really takes and textWidth() the width it was given. A
    // greater ideal width means that some line sticks out.
    QVERIFY2(document->idealWidth() <= document->textWidth(),
             qPrintable(
                 QStringLiteral("%1 > %2").arg(document->idealWidth()).arg(document->textWidth())));
    // The page itself is dark in the dark theme.
    const QColor page_colour
        = view.browser()->document()->rootFrame()->frameFormat().background().color();
    // The check works both ways: the dark page must lie below the middle of the lightness scale
    // and the light one must not. The grey #333 has a lightness of 51.
    QCOMPARE(page_colour.lightness() < 128, dark);
}

void TestHelpWindows::help_window_as_root_keeps_the_program_alive()
{
    // As root the engine ends the whole process unless its sandbox is switched off: the guide
    // is shown without it instead.
    if (geteuid() != 0)
        QSKIP("needs root");
    // With the variable set, root would be allowed to start the engine, and the test would not
    // reach the case it is about.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const auto w = open_window();
    QVERIFY(w);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Help: the browser engine does not")));
    w->show_help_dialog();
    auto *dialog = w->findChild<HelpDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    auto *view = dynamic_cast<TextHelpView *>(dialog->view());
    QVERIFY(view);
    // The phrase comes from the real guide, so the text view shows the full page and not just an
    // empty window.
    QVERIFY(view->browser()->toPlainText().contains(QStringLiteral("لغة البحث بالأمثلة")));
    // Opening the help window must not have loaded the engine either: the decision is made before
    // its library is touched.
    QVERIFY(!browser_engine_mapped());
}

void TestHelpWindows::f1_opens_and_closes_the_guide()
{
    QTemporaryDir dir;
    // With the module missing the guide opens in the text view, so the test needs no browser
    // engine.
    HelpViewLoader::set_module_file(dir.filePath(QStringLiteral("missing.so")));
    const auto restore = qScopeGuard([] { HelpViewLoader::set_module_file({}); });
    // The pattern is kept short because the reason differs: root is refused the engine, while for
    // others the module is not found. One message is expected, as the dialog is built once and
    // then shown again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Help: ")));
    const auto w = open_window();
    QVERIFY(w);
    // The status line's hint names both help windows by their keys.
    const QString hint = w->shortcuts_label()->text();
    QVERIFY2(hint.contains(QStringLiteral("Ctrl+H")) && hint.contains(QStringLiteral("F1")),
             qPrintable(hint));

    QTest::keyClick(w->results_view(), Qt::Key_F1);
    auto *dialog = w->findChild<HelpDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    // From inside the guide F1 puts it away, as Ctrl+Shift+H does; from the window it comes
    // back and goes again.
    QApplication::setActiveWindow(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Keys go to the widget that has the focus, as they would for a user. If none has it, the
    // dialog itself gets the key.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_F1);
    QVERIFY(!dialog->isVisible());
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w->results_view(), Qt::Key_F1);
    QVERIFY(dialog->isVisible());
    // The key now goes to the main window while the guide is open, and it must close the guide and
    // not just bring it to the front.
    QTest::keyClick(w->results_view(), Qt::Key_F1);
    QVERIFY(!dialog->isVisible());
}

// These tests show real widgets, so they need the full QApplication and a display platform. The
// moc file included below covers both classes with Q_OBJECT in this source file.
QTEST_MAIN(TestHelpWindows)
#include "test_help_windows.moc"
