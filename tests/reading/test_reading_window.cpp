// The reading window as a reader meets it: a jump that stays centred, one font step per wheel
// notch, whole status messages, combos wide enough for their entries, Escape on the completion
// list, the note bullet of a row, and the dark theme's colours.
#include "../ui/ui_fixture.h"
#include "controllers/search_request.h"
#include "models/highlighter.h"
#include "models/quran_model.h"
#include "utils/colour_contrast.h"
#include "utils/theme_colours.h"
#include "views/delegates.h"
#include "views/detail_view.h"
#include "views/translation_commands.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_input.h"
#include "views/widgets/status_label.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using colour_contrast::contrast_ratio;
using colour_contrast::Rgb;

namespace {

const QString kBullet = QStringLiteral("<span style='font-size:32px;'>•</span> ");

Rgb rgb(const QColor &colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

// A wheel event as the window system delivers it: spontaneous, so that Qt offers it to each
// parent in turn while no widget takes it.
void turn_wheel(QWidget *target, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPoint local(target->width() / 2, target->height() / 2);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel); // sendEvent() would make it a programme's own event
}

// How far the row's middle is from the middle of the list, in pixels.
int distance_from_centre(const MainWindow &w, const QModelIndex &index)
{
    return qAbs(w.results_view()->visualRect(index).center().y()
                - w.results_view()->viewport()->rect().center().y());
}

// Waits until no row of the list waits for its true height and the last new layout is done.
bool rows_settled(MainWindow &w)
{
    if (!QTest::qWaitFor([&] { return !w.delegate()->has_pending_measures(); }, 20000))
        return false;
    QTest::qWait(400);
    return !w.delegate()->has_pending_measures();
}

int widest_entry(const QComboBox *combo)
{
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    return widest;
}

int edit_field_width(QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = combo->currentText();
    return combo->style()
        ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
        .width();
}

} // namespace

class TestReadingWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }
    void init() { m_fixture = fresh_window_fixture(); }
    void cleanup() { m_fixture.reset(); }

    void jump_stays_centred_until_the_reader_scrolls_data();
    void jump_stays_centred_until_the_reader_scrolls();
    void resize_keeps_the_current_verse_in_view_data();
    void resize_keeps_the_current_verse_in_view();
    void one_point_per_wheel_notch_data();
    void one_point_per_wheel_notch();
    void long_message_is_shown_whole_data();
    void long_message_is_shown_whole();
    void combos_show_their_longest_entry_data();
    void combos_show_their_longest_entry();
    void escape_closes_the_completion_list_only();
    void note_bullet_follows_save_and_delete();
    void dark_theme_keeps_states_apart();
    void theme_switch_recolours_the_listed_marks();
    void placeholder_and_note_status_stay_readable_data();
    void placeholder_and_note_status_stay_readable();

private:
    std::unique_ptr<MainWindow> open_window(const MainWindow::Setup &setup, int width = 1000);
    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
};

std::unique_ptr<MainWindow> TestReadingWindow::open_window(const MainWindow::Setup &setup,
                                                           int width)
{
    auto w = std::make_unique<MainWindow>(setup);
    w->resize(width, 700);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    if (!QTest::qWaitFor([&] { return w->listing().has_value(); }, 5000))
        return nullptr;
    QTest::qWait(60); // the resize guard lapses
    return w;
}

void TestReadingWindow::jump_stays_centred_until_the_reader_scrolls_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    // Verses of the real text whose surah was not listed before: the rows above them carry
    // estimated heights when the list first scrolls.
    QTest::newRow("16:89") << 16 << 89;
    QTest::newRow("4:150") << 4 << 150;
    QTest::newRow("9:100") << 9 << 100;
    QTest::newRow("20:120") << 20 << 120;
}

void TestReadingWindow::jump_stays_centred_until_the_reader_scrolls()
{
    QFETCH(int, surah);
    QFETCH(int, ayah);
    const auto w = open_window({std::nullopt, m_fixture->data_folder()});
    QVERIFY(w);
    w->load_surah_from_current_ayah(surah, ayah);
    QTRY_VERIFY_WITH_TIMEOUT(!w->pending_scroll().has_value(), 5000);
    QVERIFY(rows_settled(*w));

    const QModelIndex current = w->results_view()->currentIndex();
    const VerseResult row = current.data(Qt::UserRole).value<VerseResult>();
    QCOMPARE(QStringLiteral("%1:%2").arg(row.surah).arg(row.ayah),
             QStringLiteral("%1:%2").arg(surah).arg(ayah));
    QVERIFY2(
        distance_from_centre(*w, current) <= 2,
        qPrintable(QStringLiteral("%1 px from the middle").arg(distance_from_centre(*w, current))));

    // Once the reader scrolls, a new layout leaves the list where the reader put it.
    turn_wheel(w->results_view()->viewport(), -120, Qt::NoModifier);
    const int scrolled = w->results_view()->verticalScrollBar()->value();
    emit w->delegate()->sizeHintChanged(QModelIndex());
    QTest::qWait(100);
    QCOMPARE(w->results_view()->verticalScrollBar()->value(), scrolled);
    QVERIFY(distance_from_centre(*w, current) > 2);
}

void TestReadingWindow::resize_keeps_the_current_verse_in_view_data()
{
    QTest::addColumn<QString>("translation");
    QTest::newRow("text alone") << QString();
    QTest::newRow("with the translation") << QStringLiteral("en");
}

// The reader is at 2:221, having scrolled a little since the jump; narrowing the window to the
// two-row toolbar and widening it again keeps that verse on screen.
void TestReadingWindow::resize_keeps_the_current_verse_in_view()
{
    QFETCH(QString, translation);
    const auto w = open_window({std::nullopt, m_fixture->data_folder()});
    QVERIFY(w);
    if (!translation.isEmpty())
        w->translation_commands()->show_translation(translation);
    w->load_surah_from_current_ayah(2, 221);
    QTRY_VERIFY_WITH_TIMEOUT(!w->pending_scroll().has_value(), 5000);
    QVERIFY(rows_settled(*w));
    turn_wheel(w->results_view()->viewport(), -120, Qt::NoModifier);
    const QModelIndex current = w->results_view()->currentIndex();
    QCOMPARE(current.data(Qt::UserRole).value<VerseResult>().ayah, 221);
    const auto in_view = [&] {
        const QRect row = w->results_view()->visualRect(w->results_view()->currentIndex());
        return w->results_view()->viewport()->rect().intersects(row);
    };
    QVERIFY(in_view());
    for (int width : {700, 1000, 760, 1200}) {
        w->resize(width, 700);
        QTest::qWait(80); // the toolbar follows once the resize guard lapses
        QVERIFY(rows_settled(*w));
        QVERIFY2(in_view(), qPrintable(QStringLiteral("at %1 px").arg(width)));
        QCOMPARE(w->results_view()->currentIndex(), current);
    }
}

void TestReadingWindow::one_point_per_wheel_notch_data()
{
    QTest::addColumn<QString>("over");
    QTest::newRow("list") << QStringLiteral("list");
    QTest::newRow("search field") << QStringLiteral("search field");
}

void TestReadingWindow::one_point_per_wheel_notch()
{
    QFETCH(QString, over);
    const auto w = open_window(m_fixture->setup());
    QVERIFY(w);
    QWidget *target = over == u"list" ? w->results_view()->viewport()
                                      : static_cast<QWidget *>(w->search_input());
    QCOMPARE(w->delegate()->base_font_size(), 16);
    turn_wheel(target, 120, Qt::ControlModifier);
    QCOMPARE(w->delegate()->base_font_size(), 17);
    turn_wheel(target, -120, Qt::ControlModifier);
    turn_wheel(target, -120, Qt::ControlModifier);
    QCOMPARE(w->delegate()->base_font_size(), 15);
    // A fine-grained wheel adds up to a notch first.
    turn_wheel(target, 60, Qt::ControlModifier);
    QCOMPARE(w->delegate()->base_font_size(), 15);
    turn_wheel(target, 60, Qt::ControlModifier);
    QCOMPARE(w->delegate()->base_font_size(), 16);
}

void TestReadingWindow::long_message_is_shown_whole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("whole");
    QTest::newRow("1400") << 1400 << true;
    QTest::newRow("1000") << 1000 << true;
    // Too narrow for this message beside the two side labels: cut at its end.
    QTest::newRow("800") << 800 << false;
    QTest::newRow("700, narrow toolbar") << 700 << false;
}

void TestReadingWindow::long_message_is_shown_whole()
{
    QFETCH(int, width);
    QFETCH(bool, whole);
    const auto w = open_window(m_fixture->setup(), width);
    QVERIFY(w);
    {
        const QSignalBlocker blocker(w->search_method_combo());
        w->search_method_combo()->setCurrentText(search_methods::surah());
    }
    w->search_input()->setText(QStringLiteral("!"));
    w->search();
    const QString message
        = QStringLiteral("Surah search tokens (! and ?) only work with Text search method");
    auto *label = qobject_cast<StatusLabel *>(w->result_count_label());
    QVERIFY(label);
    QCOMPARE(label->text(), message);
    QVERIFY(w->width() <= width);

    // The middle label has all the width that the two side labels leave.
    QWidget *bar = label->parentWidget();
    QTRY_COMPARE(label->width(),
                 bar->contentsRect().width() - w->maker_label()->width()
                     - w->shortcuts_label()->width() - 2 * bar->layout()->spacing());
    const int room = label->contentsRect().width();
    const int needed = label->fontMetrics().horizontalAdvance(message);
    if (whole) {
        QVERIFY2(room >= needed,
                 qPrintable(QStringLiteral("%1 px for %2 px").arg(room).arg(needed)));
        QCOMPARE(label->displayed_text(), message);
        QTRY_VERIFY(label->toolTip().isEmpty());
    } else {
        QVERIFY(room < needed);
        QVERIFY(label->displayed_text().startsWith(QStringLiteral("Surah search tokens")));
        QVERIFY(label->displayed_text().endsWith(QChar(0x2026)));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->displayed_text()) <= room);
        QTRY_COMPARE(label->toolTip(), message);
    }
}

void TestReadingWindow::combos_show_their_longest_entry_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("1000") << 1000;
    QTest::newRow("1400") << 1400;
}

void TestReadingWindow::combos_show_their_longest_entry()
{
    QFETCH(int, width);
    // The real surah names.
    const auto w = open_window({std::nullopt, m_fixture->data_folder()}, width);
    QVERIFY(w);
    QVERIFY(!w->is_vertical_layout());
    for (QComboBox *combo : {w->surah_combo(), w->version_combo(), w->search_method_combo()}) {
        QVERIFY2(edit_field_width(combo) >= widest_entry(combo),
                 qPrintable(QStringLiteral("%1: %2 px for %3 px")
                                .arg(combo->itemText(combo->count() - 1))
                                .arg(edit_field_width(combo))
                                .arg(widest_entry(combo))));
    }
    QVERIFY(w->search_input()->width() >= 150);

    // At 800 pixels the combos give way before the search field does, and the window can
    // still narrow to the two-row toolbar.
    w->resize(800, 700);
    QTRY_COMPARE(w->width(), 800);
    QVERIFY(!w->is_vertical_layout());
    QVERIFY(w->search_input()->width() >= 150);
    QTest::qWait(60); // the resize guard lapses
    w->resize(700, 700);
    QTRY_VERIFY(w->is_vertical_layout());
    QCOMPARE(w->width(), 700);

    // A size that arrives while the guard holds still gets its toolbar once the guard lapses.
    QTest::qWait(60);
    w->resize(900, 700);
    QTRY_VERIFY(!w->is_vertical_layout());
    w->resize(700, 700);
    QTRY_VERIFY(w->is_vertical_layout());
}

void TestReadingWindow::escape_closes_the_completion_list_only()
{
    const auto w = open_window(m_fixture->setup());
    QVERIFY(w);
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    SearchLineEdit *field = w->search_input();
    field->setFocus();
    QTRY_VERIFY(field->completer_model()->rowCount() > 1); // the words are in
    field->setText(QStringLiteral("الر"));
    emit field->textEdited(field->text()); // as typed by the user
    QAbstractItemView *popup = field->completer_widget()->popup();
    QTRY_VERIFY(popup->isVisible());

    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(w->version_combo()->currentIndex(), 0);
    QCOMPARE(field->text(), QStringLiteral("الر"));

    // With the list closed Escape switches the script again.
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(w->version_combo()->currentIndex(), 1);
}

void TestReadingWindow::note_bullet_follows_save_and_delete()
{
    const auto w = open_window(m_fixture->setup());
    QVERIFY(w);
    w->surah_combo()->setCurrentIndex(1);
    const auto row_text = [&] { return w->model()->results().at(4).text_uthmani; };
    QCOMPARE(w->model()->results().at(4).ayah, 5);
    QVERIFY(!row_text().startsWith(kBullet));

    w->show_detail_view(w->model()->index(4));
    NotesWidget *notes = w->detail_view()->notes_widget;
    notes->enable_editing();
    notes->editor->setPlainText(QStringLiteral("ملاحظة أولى"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    notes->save_note();
    QVERIFY(row_text().startsWith(kBullet));
    QVERIFY(w->model()->results().at(4).text_simplified.startsWith(kBullet));
    // Saving again changes nothing in the row: one bullet.
    notes->editor->setPlainText(QStringLiteral("ملاحظة ثانية"));
    UserPrompt::preset_answer(QMessageBox::Yes);
    notes->save_note();
    QCOMPARE(row_text().count(QStringLiteral("•")), 1);

    UserPrompt::preset_answer(QMessageBox::Yes);
    notes->delete_note();
    QVERIFY(!row_text().startsWith(kBullet));
    QVERIFY(!w->model()->results().at(4).text_simplified.contains(kBullet));
    QVERIFY(!w->model()->results().at(3).text_uthmani.contains(kBullet)); // 2:4 was never touched
}

// The rows of a search carry their marks with no theme: a switch of the theme while they are
// listed recolours them as they are drawn, and neither searches again nor rewrites a row.
void TestReadingWindow::theme_switch_recolours_the_listed_marks()
{
    const auto w = open_window(m_fixture->setup());
    QVERIFY(w);
    w->search_input()->setText(QStringLiteral("الرحيم"));
    w->search();
    QTRY_VERIFY(w->listing() && w->listing()->kind() == Listing::Kind::Search
                && w->model()->rowCount() > 0);
    const VerseResult found = w->model()->row_at(0);
    QVERIFY2(found.text_uthmani.contains(Highlighter::mark_open()), qPrintable(found.text_uthmani));
    QVERIFY2(!found.text_uthmani.contains(QStringLiteral("color")), qPrintable(found.text_uthmani));

    QSignalSpy reset(w->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(w->model(), &QAbstractItemModel::dataChanged);
    for (const bool dark : {true, false, true}) {
        w->theme_action()->setChecked(dark);
        const QString html
            = w->delegate()->_format_text(w->model()->row_at(0), QStringLiteral("uthmani"), false);
        QCOMPARE(html.count(Highlighter::span_open(dark)),
                 found.text_uthmani.count(Highlighter::mark_open()));
        QCOMPARE(html.count(Highlighter::span_open(!dark)), 0);
        QVERIFY(!html.contains(Highlighter::mark_open()));
        // On the selection the marks are underlined in the row's text colour.
        const QString selected = QuranDelegate::format_row_html(
            w->model()->row_at(0), QStringLiteral("uthmani"), false, 16, {}, {}, dark, true);
        QCOMPARE(selected.count(QStringLiteral("text-decoration: underline")),
                 found.text_uthmani.count(Highlighter::mark_open()));
        QVERIFY(!selected.contains(Highlighter::mark_open()));
    }
    QTest::qWait(50);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(w->model()->row_at(0).text_uthmani, found.text_uthmani);
}

void TestReadingWindow::dark_theme_keeps_states_apart()
{
    m_fixture->set_pinned({{1, 2}, {1, 3}});
    const auto w = open_window(m_fixture->setup());
    QVERIFY(w);
    w->theme_action()->setChecked(true);
    const double state = theme_colours::kStateMinimum;
    const double text = colour_contrast::kTextMinimum;

    // Disabled text is told apart from enabled text and stays readable.
    w->show_detail_view(w->model()->index(2));
    QPushButton *save = w->detail_view()->notes_widget->save_button;
    QVERIFY(!save->isEnabled());
    const QPalette buttons = save->palette();
    const Rgb enabled = rgb(buttons.color(QPalette::Active, QPalette::ButtonText));
    const Rgb disabled = rgb(buttons.color(QPalette::Disabled, QPalette::ButtonText));
    QVERIFY(contrast_ratio(enabled, disabled) >= state);
    QVERIFY(contrast_ratio(disabled, rgb(buttons.color(QPalette::Disabled, QPalette::Window)))
            >= text);
    w->show_results_view();

    // Rows 0 and 1 are the pinned copies of 1:2 and 1:3, row 2 is 1:1, row 5 is 1:4.
    QListView *list = w->results_view();
    list->selectionModel()->select(w->model()->index(0), QItemSelectionModel::ClearAndSelect);
    list->selectionModel()->select(w->model()->index(2), QItemSelectionModel::Select);
    const QImage shot = list->viewport()->grab().toImage();
    const auto background = [&](int row) {
        const QRect rect = list->visualRect(w->model()->index(row));
        return rgb(shot.pixelColor(rect.left() + 1, rect.top() + 1));
    };
    const Rgb white = rgb(list->palette().color(QPalette::Text));
    const Rgb pinned_selected = background(0);
    const Rgb pinned = background(1);
    const Rgb selected = background(2);
    const Rgb plain = background(5);
    QVERIFY2(contrast_ratio(pinned_selected, pinned) >= state,
             qPrintable(colour_contrast::to_hex(pinned_selected) + QStringLiteral(" / ")
                        + colour_contrast::to_hex(pinned)));
    QVERIFY(contrast_ratio(selected, plain) >= state);
    for (const Rgb &back : {pinned_selected, pinned, selected, plain})
        QVERIFY2(contrast_ratio(white, back) >= text, qPrintable(colour_contrast::to_hex(back)));
}

void TestReadingWindow::placeholder_and_note_status_stay_readable_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestReadingWindow::placeholder_and_note_status_stay_readable()
{
    QFETCH(bool, dark);
    const auto w = open_window(m_fixture->setup());
    QVERIFY(w);
    w->theme_action()->setChecked(dark);
    w->show_detail_view(w->model()->index(1)); // 1:2 has no note: the placeholder shows
    NotesWidget *notes = w->detail_view()->notes_widget;
    QVERIFY(notes->editor->toPlainText().isEmpty());
    const QPalette editor = notes->editor->palette();
    const Rgb base = rgb(editor.color(QPalette::Base));
    const QColor placeholder = editor.color(QPalette::PlaceholderText);
    const Rgb seen = colour_contrast::blend(rgb(placeholder), base, placeholder.alphaF());
    QVERIFY2(contrast_ratio(seen, base) >= colour_contrast::kTextMinimum,
             qPrintable(colour_contrast::to_hex(seen)));
    QVERIFY(contrast_ratio(seen, rgb(editor.color(QPalette::Text)))
            >= theme_colours::kStateMinimum);

    notes->enable_editing(); // "وضع التعديل مفعل" in the status line
    QLabel *status = notes->status_label;
    QVERIFY(!status->text().isEmpty());
    QVERIFY(contrast_ratio(rgb(status->palette().color(QPalette::WindowText)),
                           rgb(notes->palette().color(QPalette::Window)))
            >= colour_contrast::kTextMinimum);
}

QTEST_MAIN(TestReadingWindow)
#include "test_reading_window.moc"
