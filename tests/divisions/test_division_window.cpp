// The divisions in the window, on the three-surah fixture text with the real division tables:
// the location of the current row, the marks beside the verses, going to a place, listing a
// division across surahs and moving on from it, and "!" in a listed division.
#include "../ui/ui_fixture.h"
#include "controllers/search_request.h"
#include "models/divisions/division_texts.h"
#include "models/quran_model.h"
#include "utils/settings.h"
#include "views/delegates.h"
#include "views/detail_view.h"
#include "views/dialogs/go_to/go_to_dialog.h"
#include "views/division_commands.h"
#include "views/division_marks.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

namespace {

// Verses are compared as "surah:ayah" text, so a failed comparison prints the verses themselves.
QString ref(const VerseResult &row)
{
    return QStringLiteral("%1:%2").arg(row.surah).arg(row.ayah);
}

QStringList refs(const MainWindow &w)
{
    QStringList out;
    for (const VerseResult &row : w.model()->results())
        out << ref(row);
    return out;
}

// With no current row this gives a null string, which equals no verse reference. QTRY_COMPARE can
// therefore poll it while a load is still under way.
QString current_ref(const MainWindow &w)
{
    const std::optional<VerseResult> row = w.current_result();
    return row ? ref(*row) : QString();
}

} // namespace

class TestDivisionWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }
    void init()
    {
        m_fixture = fresh_window_fixture();
        m_window = open_fixture_window(*m_fixture);
        // A failure here makes Qt Test skip the test function, which is why the tests dereference
        // m_window without checking it.
        QVERIFY(m_window);
    }
    void cleanup()
    {
        // The window was opened on the fixture, so it goes first. The member order below gives the
        // same sequence on destruction: window, fixture, then home directory.
        m_window.reset();
        m_fixture.reset();
    }

    void a_division_is_one_list_across_surahs();
    void location_of_the_current_row();
    void marks_beside_the_text_in_both_themes();
    void go_to_lists_what_was_asked();
    void the_dialog_explains_and_changes_nothing();
    void the_dialog_grows_to_show_its_lines();
    void moving_on_by_juz_and_page();
    void bang_searches_the_listed_division();
    void the_listed_text_not_the_pinned_rows_is_followed();
    void a_listed_division_is_the_reading_place();

private:
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
};

void TestDivisionWindow::a_division_is_one_list_across_surahs()
{
    MainWindow &w = *m_window;
    // Hizb 1 is 1:1-2:74; the fixture's surah 2 ends at 2:60.
    w.list_division(DivisionKind::Hizb, 1);
    QVERIFY(w.listing()->is_division());
    const QStringList rows = refs(w);
    QCOMPARE(rows.size(), 67);
    QCOMPARE(rows.first(), QStringLiteral("1:1"));
    QCOMPARE(rows.at(7), QStringLiteral("2:1"));
    QCOMPARE(rows.last(), QStringLiteral("2:60"));
    QCOMPARE(current_ref(w), QStringLiteral("1:1"));
    w.revert_status_message(); // the end of the loading messages
    QCOMPARE(w.result_count_label()->text(),
             division_texts::listing_status(DivisionKind::Hizb, 1, 67));

    // A refresh (a pin, a data change) keeps the division and the reader's verse.
    w.results_view()->setCurrentIndex(w.model()->index(10));
    w.refresh_current_view();
    QVERIFY(w.listing()->is_division());
    QCOMPARE(w.listing()->number(), 1);
    QCOMPARE(refs(w), rows);
    QCOMPARE(current_ref(w), QStringLiteral("2:4"));
    w.revert_status_message();
    QCOMPARE(w.result_count_label()->text(),
             division_texts::listing_status(DivisionKind::Hizb, 1, 67));

    // The detail view and back: the division is still what is listed.
    w.show_detail_view(w.results_view()->currentIndex());
    QVERIFY(w.detail_view_shown());
    QCOMPARE(w.detail_view()->location_label->text(), verse_location(2, 4));
    w.handle_backspace();
    QVERIFY(!w.detail_view_shown());
    QVERIFY(w.listing()->is_division());
    QCOMPARE(refs(w), rows);

    // A number past the end lists nothing new.
    w.list_division(DivisionKind::Page, 605);
    QCOMPARE(refs(w), rows);
}

void TestDivisionWindow::location_of_the_current_row()
{
    MainWindow &w = *m_window;
    w.load_and_show_ayah(2, 3);
    QTRY_COMPARE(current_ref(w), QStringLiteral("2:3"));
    const QLabel *label = w.findChild<QLabel *>(QStringLiteral("location_label"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("الجزء 1 · الحزب 1 · الربع 1 · الصفحة 2"));
    w.results_view()->setCurrentIndex(w.model()->index(29)); // 2:30
    QCOMPARE(label->text(), QStringLiteral("الجزء 1 · الحزب 1 · الربع 2 · الصفحة 6"));
    // The counts keep their own label and text.
    w.revert_status_message();
    QCOMPARE(w.result_count_label()->text(), QStringLiteral("60 نتائج"));
}

void TestDivisionWindow::marks_beside_the_text_in_both_themes()
{
    MainWindow &w = *m_window;
    w.load_and_show_ayah(2, 26);
    QTRY_COMPARE(current_ref(w), QStringLiteral("2:26"));
    const VerseResult marked = w.model()->row_at(25); // 2:26 begins quarter 2 of hizb 1
    const VerseResult plain = w.model()->row_at(26);
    QCOMPARE(row_mark(2, 26).label, QStringLiteral("ربع الحزب 1"));
    QCOMPARE(row_mark(2, 44).label, QStringLiteral("نصف الحزب 1"));
    QVERIFY(row_mark(2, 27).empty());

    // Beside the text, never in it: the row's HTML, and so its copy, has no mark.
    const QString html = w.delegate()->_format_text(marked, QStringLiteral("uthmani"), false);
    QVERIFY(!html.contains(QStringLiteral("الحزب")));
    for (int size : {12, 16, 30}) {
        QCOMPARE(QuranDelegate::mark_margin(plain, size), 0);
        QVERIFY(QuranDelegate::mark_margin(marked, size) > 0);
    }
    QVERIFY(QuranDelegate::mark_margin(marked, 30) > QuranDelegate::mark_margin(marked, 12));

    // The margin holds the mark's ink in both themes.
    for (bool dark : {false, true}) {
        w.update_theme_style(dark);
        const QModelIndex index = w.model()->index(25);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), w.delegate()->sizeHint(option, index));
        option.palette = w.results_view()->palette();
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        const QColor background = dark ? QColor(30, 30, 30) : QColor(Qt::white);
        image.fill(background);
        {
            QPainter painter(&image);
            w.delegate()->paint(&painter, option, index);
        }
        const int margin = QuranDelegate::mark_margin(marked, w.delegate()->base_font_size());
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < margin; ++x)
                ink += image.pixelColor(x, y) != background;
        }
        QVERIFY2(ink > 20, dark ? "dark" : "light");

        // A plain row's left edge stays empty.
        const QModelIndex other = w.model()->index(26);
        option.rect = QRect(QPoint(0, 0), w.delegate()->sizeHint(option, other));
        QImage plain_image(option.rect.size(), QImage::Format_ARGB32);
        plain_image.fill(background);
        {
            QPainter painter(&plain_image);
            w.delegate()->paint(&painter, option, other);
        }
        int plain_ink = 0;
        for (int y = 0; y < plain_image.height(); ++y) {
            for (int x = 0; x < 6; ++x)
                plain_ink += plain_image.pixelColor(x, y) != background;
        }
        QCOMPARE(plain_ink, 0);
    }
}

void TestDivisionWindow::go_to_lists_what_was_asked()
{
    MainWindow &w = *m_window;
    w.division_commands()->go_to(GoToTarget::verse(2, 30));
    QTRY_COMPARE(current_ref(w), QStringLiteral("2:30"));
    QVERIFY(w.listing()->is_surah());
    QCOMPARE(w.listing()->surah(), 2);

    w.open_go_to();
    GoToDialog *dialog = w.division_commands()->go_to_dialog();
    QVERIFY(dialog);
    dialog->line()->setText(QStringLiteral("ص 2"));
    QTest::keyClick(dialog->line(), Qt::Key_Return);
    QTRY_VERIFY(!w.division_commands()->go_to_dialog());
    QVERIFY(w.listing()->is_division());
    QCOMPARE(w.listing()->division(), DivisionKind::Page);
    QCOMPARE(refs(w), (QStringList{"2:1", "2:2", "2:3", "2:4", "2:5"}));
    QCOMPARE(current_ref(w), QStringLiteral("2:1"));
    QCOMPARE(AppSettings().get(DivisionCommands::history_key()).toStringList(),
             QStringList{QStringLiteral("ص 2")});

    // The entries kept: the latest first, no repeats, ten at most.
    QStringList history;
    for (int i = 1; i <= 10; ++i)
        history << QString::number(i);
    const QStringList kept = GoToDialog::with_entry(history, QStringLiteral("5"));
    QCOMPARE(kept.size(), 10);
    QCOMPARE(kept.first(), QStringLiteral("5"));
    QCOMPARE(kept.count(QStringLiteral("5")), 1);
    QCOMPARE(GoToDialog::with_entry(history, QStringLiteral("new")).last(), QStringLiteral("9"));
}

void TestDivisionWindow::the_dialog_explains_and_changes_nothing()
{
    MainWindow &w = *m_window;
    const QStringList before = refs(w);
    w.open_go_to();
    GoToDialog *dialog = w.division_commands()->go_to_dialog();
    QVERIFY(dialog);
    for (const QString &wrong :
         {QStringLiteral("ج 31"), QStringLiteral("سورة لا توجد"), QStringLiteral("2:999")}) {
        dialog->line()->setText(wrong);
        dialog->accept();
        QVERIFY2(dialog->isVisible(), qPrintable(wrong));
        QVERIFY2(!dialog->error_label()->isHidden(), qPrintable(wrong));
        QVERIFY2(!dialog->error_label()->text().isEmpty(), qPrintable(wrong));
    }
    dialog->reject();
    QTRY_VERIFY(!w.division_commands()->go_to_dialog());
    QCOMPARE(refs(w), before);
    QVERIFY(AppSettings().get(DivisionCommands::history_key()).toStringList().isEmpty());
}

void TestDivisionWindow::the_dialog_grows_to_show_its_lines()
{
    MainWindow &w = *m_window;
    w.open_go_to();
    GoToDialog *dialog = w.division_commands()->go_to_dialog();
    QVERIFY(dialog);
    // The desktop's usual font, in which the dialog kept its error under the buttons.
    dialog->setFont(QFont(QStringLiteral("Sans Serif"), 9));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QLabel *hint = nullptr;
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label != dialog->error_label())
            hint = label;
    }
    QVERIFY(hint);
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    // Each wrapped label has the height its lines need, and the buttons come below it.
    const auto shown_whole = [&](QLabel *label) {
        return label->height() >= label->heightForWidth(label->width())
            && label->geometry().bottom() < buttons->geometry().top();
    };
    QTRY_VERIFY2(shown_whole(hint),
                 qPrintable(QStringLiteral("hint %1 of %2 px")
                                .arg(hint->height())
                                .arg(hint->heightForWidth(hint->width()))));

    // An empty entry is explained in two lines or more, all of them above the buttons.
    dialog->line()->clear();
    dialog->accept();
    QLabel *error = dialog->error_label();
    QVERIFY(error->isVisible());
    QVERIFY(error->heightForWidth(error->width()) > 1.5 * error->fontMetrics().height());
    QTRY_VERIFY2(shown_whole(error),
                 qPrintable(QStringLiteral("error %1 of %2 px, bottom %3, buttons at %4")
                                .arg(error->height())
                                .arg(error->heightForWidth(error->width()))
                                .arg(error->geometry().bottom())
                                .arg(buttons->geometry().top())));
    QVERIFY(shown_whole(hint));
    dialog->reject();
    QTRY_VERIFY(!w.division_commands()->go_to_dialog());
}

void TestDivisionWindow::moving_on_by_juz_and_page()
{
    MainWindow &w = *m_window;
    w.load_and_show_ayah(2, 3);
    QTRY_COMPARE(current_ref(w), QStringLiteral("2:3"));
    w.next_page(); // from the verse's page, 2
    QCOMPARE(w.listing()->division(), DivisionKind::Page);
    QCOMPARE(w.listing()->number(), 3);
    QCOMPARE(current_ref(w), QStringLiteral("2:6"));
    w.next_page(); // from the listed page
    QCOMPARE(w.listing()->number(), 4);
    w.previous_page();
    w.previous_page();
    QCOMPARE(w.listing()->number(), 2);
    w.previous_juz(); // juz 1 holds the verse: there is none before it
    QCOMPARE(w.listing()->division(), DivisionKind::Page);
    QCOMPARE(w.listing()->number(), 2);
    w.next_juz();
    QCOMPARE(w.listing()->division(), DivisionKind::Juz);
    QCOMPARE(w.listing()->number(), 2);
    QVERIFY(refs(w).isEmpty()); // juz 2 begins at 2:142, past the fixture's text
    w.revert_status_message();
    QCOMPARE(w.result_count_label()->text(),
             division_texts::listing_status(DivisionKind::Juz, 2, 0));
}

void TestDivisionWindow::bang_searches_the_listed_division()
{
    MainWindow &w = *m_window;
    w.list_division(DivisionKind::Page, 2); // 2:1-2:5
    w.search_method_combo()->setCurrentText(search_methods::text());
    w.search_input()->setText(QStringLiteral("!الله"));
    w.search();
    QTRY_VERIFY(w.listing() && !w.listing()->is_division());
    QCOMPARE(refs(w), QStringList{QStringLiteral("2:3")});
    // Without "!" the whole text.
    w.search_input()->setText(QStringLiteral("الله"));
    w.search();
    QTRY_COMPARE(refs(w).size(), 4);
}

// Pinned verses of a later juz and page sit above every list: the program's own cursor is on
// the listed text, and the location and the division keys follow it; a pinned row counts once
// the reader moves onto it.
void TestDivisionWindow::the_listed_text_not_the_pinned_rows_is_followed()
{
    m_window.reset();
    m_fixture->set_pinned({{3, 2}, {2, 40}});
    m_window = open_fixture_window(*m_fixture);
    QVERIFY(m_window);
    MainWindow &w = *m_window;
    const QLabel *label = w.findChild<QLabel *>(QStringLiteral("location_label"));
    QVERIFY(label);
    QTRY_COMPARE(refs(w).value(2), QStringLiteral("1:1"));
    QVERIFY(w.model()->row_at(0).is_pinned && w.model()->row_at(1).is_pinned);
    QTRY_COMPARE(label->text(), verse_location(1, 1));
    w.results_view()->setFocus(); // the focus coming back places no cursor on a pinned row
    QCOMPARE(label->text(), verse_location(1, 1));
    w.next_juz();
    QCOMPARE(w.listing()->division(), DivisionKind::Juz);
    QCOMPARE(w.listing()->number(), 2); // not 4, after the pinned 3:2's juz 3

    w.load_first_surah();
    w.next_page();
    QCOMPARE(w.listing()->division(), DivisionKind::Page);
    QCOMPARE(w.listing()->number(), 2); // not 51
    QCOMPARE(current_ref(w), QStringLiteral("2:1"));

    // A search: the first result is current and followed.
    w.search_method_combo()->setCurrentText(search_methods::text());
    w.search_input()->setText(QStringLiteral("الله"));
    w.search();
    QTRY_VERIFY(w.listing() && w.listing()->kind() == Listing::Kind::Search);
    QCOMPARE(current_ref(w), QStringLiteral("1:1"));
    QCOMPARE(label->text(), verse_location(1, 1));

    // The reader goes up onto the pinned 2:40: now it is the reader's place.
    w.results_view()->setFocus();
    const int steps = 2 - refs(w).indexOf(QStringLiteral("2:40"));
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(w.results_view(), Qt::Key_Up);
    QCOMPARE(current_ref(w), QStringLiteral("2:40"));
    QVERIFY(w.current_result()->is_pinned);
    QCOMPARE(label->text(), verse_location(2, 40));
    // A refresh of the list keeps that choice.
    w.refresh_current_view();
    QCOMPARE(current_ref(w), QStringLiteral("2:40"));
    QCOMPARE(label->text(), verse_location(2, 40));
    w.next_page();
    QCOMPARE(w.listing()->number(), 8); // 2:40 is on page 7
}

// A division listed when the program closes is listed again at the next start, with the verse
// that was at the top of the list at the top again; a surah listed since replaces it, and a
// stored division the table does not have leaves the surah.
void TestDivisionWindow::a_listed_division_is_the_reading_place()
{
    const auto top_ref = [](MainWindow &w) {
        const QModelIndex top = w.results_view()->indexAt(QPoint(1, 1));
        return top.isValid() ? ref(w.model()->row_at(top.row())) : QString();
    };
    const auto restart = [this] {
        m_window->close();
        m_window.reset();
        m_window = open_fixture_window(*m_fixture);
        return m_window != nullptr;
    };
    m_window->list_division(DivisionKind::Hizb, 1); // 1:1-2:60 here
    QTRY_VERIFY(m_window->model()->rowCount() > 40);
    m_window->results_view()->verticalScrollBar()->triggerAction(
        QAbstractSlider::SliderSingleStepAdd);
    m_window->results_view()->scrollTo(m_window->model()->index(36),
                                       QAbstractItemView::PositionAtTop);
    QTRY_COMPARE(top_ref(*m_window), QStringLiteral("2:30"));
    QVERIFY(restart());
    QTRY_VERIFY(m_window->listing()->is_division());
    QCOMPARE(m_window->listing()->division(), DivisionKind::Hizb);
    QCOMPARE(m_window->listing()->number(), 1);
    QTRY_COMPARE(top_ref(*m_window), QStringLiteral("2:30"));
    QCOMPARE(current_ref(*m_window), QStringLiteral("2:30"));

    // A division opened at its first verse is listed from its top.
    m_window->list_division(DivisionKind::Page, 3); // 2:6-2:16
    QVERIFY(restart());
    QTRY_VERIFY(m_window->listing()->is_division());
    QCOMPARE(m_window->listing()->number(), 3);
    QCOMPARE(top_ref(*m_window), QStringLiteral("2:6"));

    m_window->load_and_show_ayah(3, 1);
    QTRY_COMPARE(m_window->listing()->surah(), 3);
    QVERIFY(restart());
    QTRY_VERIFY(m_window->listing()->is_surah());
    QCOMPARE(m_window->listing()->surah(), 3);

    m_window->close();
    m_window.reset();
    AppSettings().set(QStringLiteral("readingDivision"), QStringLiteral("hizb 99"));
    m_window = open_fixture_window(*m_fixture);
    QVERIFY(m_window);
    QTRY_VERIFY(m_window->listing()->is_surah());
    QCOMPARE(m_window->listing()->surah(), 3);
}

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestDivisionWindow)
#include "test_division_window.moc"
