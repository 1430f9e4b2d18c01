// The translation line in the window: Ctrl+L and the submenu, the choice kept across a restart,
// row heights that follow the line, the reader's verse kept in view, and the Translation search
// method with its marks, counts and surah scope.
#include "../ui/ui_fixture.h"
#include "models/listing/status_line.h"

#include "models/quran_model.h"
#include "views/delegates.h"
#include "views/dialogs/statistics/statistics_dialog.h"
#include "views/search_statistics_commands.h"
#include "views/translation_commands.h"
#include "views/widgets/search_input.h"

#include <QAction>
#include <QLabel>
#include <QComboBox>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QtTest>

namespace {

// English and Urdu for the fixture's text; verses 2:5 and 2:12 speak of mercy, 1:3 of Mercy.
void write_translations(const QString &root)
{
    const QString folder = root + QStringLiteral("/resources/translations/");
    QDir().mkpath(folder);
    UiFixture::write(folder + QStringLiteral("catalogue.txt"),
                     QStringLiteral("en|English|Saheeh|Tanzil|CC BY-SA 4.0|ltr\n"
                                    "ur|اردو|Maududi|Tanzil|CC BY-SA 4.0|rtl\n"
                                    "fr|Français|Hamidullah|Tanzil|CC BY-SA 4.0|ltr\n"));
    QString en;
    QString ur;
    const auto add = [&](int surah, int ayah) {
        const bool mercy = (surah == 2 && (ayah == 5 || ayah == 12)) || (surah == 1 && ayah == 3);
        en += QStringLiteral("%1|%2|Verse %2 of surah %1, a long line of meaning that wraps at "
                             "the width of the list%3\n")
                  .arg(surah)
                  .arg(ayah)
                  .arg(mercy ? (surah == 1 ? QStringLiteral(", the Mercy, the mercyseat")
                                           : QStringLiteral(", and mercy"))
                             : QString());
        ur += QStringLiteral("%1|%2|آیت %2 کا ترجمہ\n").arg(surah).arg(ayah);
    };
    for (int ayah = 1; ayah <= 7; ++ayah)
        add(1, ayah);
    for (int ayah = 1; ayah <= 60; ++ayah)
        add(2, ayah);
    for (int ayah = 1; ayah <= 3; ++ayah)
        add(3, ayah);
    UiFixture::write(folder + QStringLiteral("en.txt"), en);
    UiFixture::write(folder + QStringLiteral("ur.txt"), ur);
    // fr is listed but its file is missing.
}

QAction *action_named(QWidget &w, const QString &name)
{
    return w.findChild<QAction *>(name);
}

int row_height(MainWindow &w, int row)
{
    return w.results_view()->visualRect(w.model()->index(row)).height();
}

bool settled(MainWindow &w)
{
    return QTest::qWaitFor([&] { return !w.delegate()->has_pending_measures(); }, 3000);
}

} // namespace

class TestTranslationWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }
    void init()
    {
        m_fixture = fresh_window_fixture();
        write_translations(m_fixture->root());
    }
    void cleanup() { m_fixture.reset(); }

    void ctrl_l_and_the_menu_choose_the_line_and_it_survives_a_restart();
    void rows_grow_and_shrink_back_with_the_reader_verse_in_view();
    void a_marked_row_keeps_its_line_at_the_left_edge();
    void translation_search_marks_and_counts();
    void translation_search_in_a_division_and_the_line_switch();
    void the_listed_query_is_the_one_searched_not_the_one_typed_since();

private:
    std::unique_ptr<MainWindow> open_window()
    {
        auto w = std::make_unique<MainWindow>(m_fixture->setup());
        w->resize(900, 700);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())
            || !QTest::qWaitFor([&] { return w->listing().has_value(); }, 2000))
            return nullptr;
        QTest::qWait(60);
        return w;
    }

    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
};

void TestTranslationWindow::ctrl_l_and_the_menu_choose_the_line_and_it_survives_a_restart()
{
    {
        auto w = open_window();
        QVERIFY(w);
        TranslationCommands &commands = *w->translation_commands();
        QAction *toggle = action_named(*w, QStringLiteral("toggle_translation"));
        QVERIFY(toggle);
        QCOMPARE(toggle->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
        // "None" and one radio entry a translation, named in its language with its translator.
        const auto *menu = w->findChild<QMenu *>(QStringLiteral("translation_menu"));
        QVERIFY(menu);
        QStringList entries;
        for (QAction *entry : menu->actions()) {
            if (entry->actionGroup())
                entries << entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString());
        }
        QCOMPARE(entries, (QStringList{QStringLiteral("None *"), QStringLiteral("English — Saheeh"),
                                       QStringLiteral("اردو — Maududi"),
                                       QStringLiteral("Français — Hamidullah")}));
        QVERIFY(!w->shown_translation());

        toggle->trigger(); // English the first time
        QCOMPARE(commands.shown_code(), QStringLiteral("en"));
        QVERIFY(toggle->isChecked());
        QVERIFY(action_named(*w, QStringLiteral("translation_en"))->isChecked());
        action_named(*w, QStringLiteral("translation_ur"))->trigger();
        QCOMPARE(commands.shown_code(), QStringLiteral("ur"));
        toggle->trigger();
        QVERIFY(!w->shown_translation());
        QVERIFY(!toggle->isChecked());
        toggle->trigger(); // the last language, not English
        QCOMPARE(commands.shown_code(), QStringLiteral("ur"));

        // A translation whose file is missing: a message, and the choice stays as it was.
        action_named(*w, QStringLiteral("translation_fr"))->trigger();
        QCOMPARE(commands.shown_code(), QStringLiteral("ur"));
        QVERIFY(action_named(*w, QStringLiteral("translation_ur"))->isChecked());
        QVERIFY(w->result_count_label()->text().contains(QStringLiteral("fr.txt")));
    }
    auto again = open_window();
    QVERIFY(again);
    QCOMPARE(again->translation_commands()->shown_code(), QStringLiteral("ur"));
    QVERIFY(action_named(*again, QStringLiteral("toggle_translation"))->isChecked());
}

void TestTranslationWindow::rows_grow_and_shrink_back_with_the_reader_verse_in_view()
{
    auto w = open_window();
    QVERIFY(w);
    w->list_surah(2);
    QVERIFY(QTest::qWaitFor([&] { return w->model()->results().size() == 60; }, 3000));
    w->model()->load_remaining_results();
    w->show_verse_in_surah(2, 40);
    // The heights without the line, once the layout no longer changes.
    const auto heights = [&] {
        QVector<int> all;
        for (int row = 0; row < w->model()->rowCount(); ++row)
            all << row_height(*w, row);
        return all;
    };
    QVector<int> plain;
    for (int tries = 0; tries < 20 && (plain.isEmpty() || plain != heights()); ++tries) {
        QVERIFY(settled(*w));
        plain = heights();
        QTest::qWait(300);
    }
    QCOMPARE(heights(), plain);

    const auto reader_verse_in_view = [&] {
        const QModelIndex current = w->results_view()->currentIndex();
        return current.data(Qt::UserRole).value<VerseResult>().ayah == 40
            && w->results_view()->viewport()->rect().intersects(
                w->results_view()->visualRect(current));
    };
    // What is wrong with the list's layout, nothing once it is right: each row taller than
    // without the line (or back to its height without it), starting where the one above ends.
    const auto layout_fault = [&](bool with_line) {
        int previous_bottom = -1;
        for (int row = 0; row < w->model()->rowCount(); ++row) {
            const QRect rect = w->results_view()->visualRect(w->model()->index(row));
            if (with_line ? rect.height() <= plain.at(row) : rect.height() != plain.at(row))
                return QStringLiteral("row %1: %2 high, %3 without the line")
                    .arg(row)
                    .arg(rect.height())
                    .arg(plain.at(row));
            if (previous_bottom >= 0 && rect.top() != previous_bottom + 1)
                return QStringLiteral("row %1 does not follow the row above").arg(row);
            previous_bottom = rect.bottom();
        }
        return reader_verse_in_view() ? QString() : QStringLiteral("verse 40 out of view");
    };
    // The layout settles a little after the last corrected height.
    const auto settles = [&](bool with_line) {
        static_cast<void>(QTest::qWaitFor(
            [&] { return settled(*w) && layout_fault(with_line).isEmpty(); }, 5000));
        return layout_fault(with_line);
    };
    for (const QString &code : {QStringLiteral("en"), QStringLiteral("ur")}) {
        w->translation_commands()->show_translation(code);
        const QString fault = settles(true);
        QVERIFY2(fault.isEmpty(), qPrintable(code + QStringLiteral(": ") + fault));
    }
    w->translation_commands()->show_translation(QString());
    const QString fault = settles(false);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestTranslationWindow::a_marked_row_keeps_its_line_at_the_left_edge()
{
    // 2:26 begins a hizb quarter, and its mark stands at the row's left edge beside the verse;
    // the line below starts where the line of 2:27, an unmarked row, starts.
    auto w = open_window();
    QVERIFY(w);
    w->translation_commands()->show_translation(QStringLiteral("en"));
    w->list_surah(2);
    QVERIFY(QTest::qWaitFor([&] { return w->model()->results().size() == 60; }, 3000));
    w->model()->load_remaining_results();
    // The line's ink at the row's left edge: the leftmost inked column below the verse's first
    // line, where the mark stands.
    const auto leftmost_ink_of_the_line = [&](int row) {
        const QModelIndex index = w->model()->index(row);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), w->delegate()->sizeHint(option, index));
        option.rect.setWidth(w->results_view()->viewport()->width());
        option.palette = w->results_view()->palette();
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            w->delegate()->paint(&painter, option, index);
        }
        for (int x = 0; x < image.width(); ++x) {
            for (int y = image.height() / 2; y < image.height(); ++y) {
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    return x;
            }
        }
        return -1;
    };
    const VerseResult marked = w->model()->row_at(25);
    QCOMPARE(marked.ayah, 26);
    QVERIFY(QuranDelegate::mark_margin(marked, w->delegate()->base_font_size()) > 40);
    const int plain_x = leftmost_ink_of_the_line(26);
    QVERIFY(plain_x >= 0 && plain_x < 40);
    QVERIFY(qAbs(leftmost_ink_of_the_line(25) - plain_x) <= 2);
}

void TestTranslationWindow::translation_search_marks_and_counts()
{
    auto w = open_window();
    QVERIFY(w);
    // No translation shown: the search looks in the last one (English) and shows its line.
    const auto search = [&](const QString &query) {
        const int method = w->search_method_combo()->findText(QStringLiteral("Translation"));
        w->search_method_combo()->setCurrentIndex(method);
        w->search_input()->setText(query);
        const quint64 generation = w->search_generation();
        w->search();
        return QTest::qWaitFor(
            [&] {
                return w->search_generation() > generation && w->listing()
                    && w->listing()->query() == query && w->findChildren<QThread *>().isEmpty();
            },
            10000);
    };
    QVERIFY(search(QStringLiteral("MERCY")));
    QVector<QPair<int, int>> found;
    for (const VerseResult &row : w->model()->results())
        found << qMakePair(row.surah, row.ayah);
    QCOMPARE(found, (QVector<QPair<int, int>>{{1, 3}, {2, 5}, {2, 12}}));
    QCOMPARE(w->total_occurrences(), 4); // 1:3 has "Mercy" and "mercyseat"
    QVERIFY(w->model()->results().at(1).translation.contains(QStringLiteral(">mercy</span>")));
    // Its statistics name the translation searched.
    w->statistics_commands()->open_window();
    QVERIFY(w->statistics_commands()->window());
    QVERIFY(w->statistics_commands()->window()->shown().meaning.contains(
        QStringLiteral("الترجمة: \u2068English\u2069")));
    w->statistics_commands()->window()->close();
    QVERIFY(w->shown_translation());
    QVERIFY(w->translation_commands()->shown_code().isEmpty());
    // Its rows carry the line: taller than the same verses listed without one.
    const int with_line = row_height(*w, 0);

    // Whole word, and the surah scope of "!" (the listed surah) as in Arabic queries.
    QVERIFY(search(QStringLiteral("#mercy")));
    QCOMPARE(w->model()->results().size(), 3);
    QCOMPARE(w->total_occurrences(), 3);
    w->list_surah(2);
    QVERIFY(QTest::qWaitFor([&] { return w->listing() && w->listing()->is_surah(); }));
    QVERIFY(search(QStringLiteral("mercy !")));
    QCOMPARE(w->model()->results().size(), 2);
    QVERIFY(search(QStringLiteral("nothing like this")));
    QCOMPARE(w->model()->results().size(), 0);

    w->list_surah(1);
    QVERIFY(QTest::qWaitFor([&] { return w->listing() && w->listing()->is_surah(); }));
    QTest::qWait(100);
    QVERIFY(row_height(*w, 2) < with_line);
}

// "!" in a translation search while a division is listed searches the division (page 3 is
// 2:6-2:16: of the verses of mercy, 2:12 only); Ctrl+L over the rows of a translation search,
// which keep their line, says what it did.
void TestTranslationWindow::translation_search_in_a_division_and_the_line_switch()
{
    auto w = open_window();
    QVERIFY(w);
    w->list_division(DivisionKind::Page, 3);
    const int method = w->search_method_combo()->findText(QStringLiteral("Translation"));
    w->search_method_combo()->setCurrentIndex(method);
    QTRY_VERIFY(!w->findChildren<QThread *>().size()); // the method change's own search
    w->list_division(DivisionKind::Page, 3);
    w->search_input()->setText(QStringLiteral("mercy !"));
    w->search();
    QTRY_VERIFY(w->listing() && w->listing()->kind() == Listing::Kind::Search);
    QCOMPARE(w->model()->results().size(), 1);
    QCOMPARE(w->model()->results().first().ayah, 12);
    QCOMPARE(w->listing()->method(), std::optional(SearchMethod::Translation));

    QAction *toggle = action_named(*w, QStringLiteral("toggle_translation"));
    QVERIFY(toggle);
    QLabel *label = w->result_count_label();
    toggle->trigger(); // shows English, the language searched
    QCOMPARE(w->translation_commands()->shown_code(), QStringLiteral("en"));
    QCOMPARE(label->text(), status_line::translation_switch_note(true));
    toggle->trigger();
    QVERIFY(w->translation_commands()->shown_code().isEmpty());
    QCOMPARE(label->text(), status_line::translation_switch_note(false));
    QVERIFY(!label->styleSheet().contains(QStringLiteral("#4CAF50")));
    QCOMPARE(w->model()->results().size(), 1); // the same rows, with their line
    QVERIFY(!w->model()->results().first().translation.isEmpty());
}

// The reader types in the field while a search runs: the rows that arrive are those of the query
// searched, and it is that query the list keeps. Ctrl+O (which lists the search again) writes it
// back into the field, and showing another translation searches it, not what was typed.
void TestTranslationWindow::the_listed_query_is_the_one_searched_not_the_one_typed_since()
{
    auto w = open_window();
    QVERIFY(w);
    const int method = w->search_method_combo()->findText(QStringLiteral("Translation"));
    w->search_method_combo()->setCurrentIndex(method);
    QTRY_VERIFY(w->findChildren<QThread *>().isEmpty()); // the method change's own search
    w->search_input()->setText(QStringLiteral("mercy"));
    w->search();
    // The rows come through the event loop, so they arrive after this edit: every Urdu line
    // holds "آیت", none holds "mercy".
    w->search_input()->setText(QStringLiteral("آیت"));
    QTRY_VERIFY(w->listing() && w->listing()->is_search()
                && w->findChildren<QThread *>().isEmpty());
    QCOMPARE(w->model()->results().size(), 3);
    QCOMPARE(w->listing()->query(), QStringLiteral("mercy"));

    w->results_view()->setCurrentIndex(w->model()->index(0));
    w->pin_current_verse(); // Ctrl+O
    QTRY_COMPARE(w->model()->results().size(), 4); // the pinned copy on top
    QCOMPARE(w->search_input()->text(), QStringLiteral("mercy"));

    // Typed again, not searched; then Urdu is shown: "mercy" is searched in it.
    w->search_input()->setText(QStringLiteral("آیت"));
    const quint64 generation = w->search_generation();
    w->translation_commands()->show_translation(QStringLiteral("ur"));
    QTRY_VERIFY(w->search_generation() > generation && w->findChildren<QThread *>().isEmpty());
    QCOMPARE(w->listing()->query(), QStringLiteral("mercy"));
    QCOMPARE(w->listing()->method(), std::optional(SearchMethod::Translation));
    QCOMPARE(w->model()->results().size(), 1); // the pinned copy only
    QCOMPARE(w->search_input()->text(), QStringLiteral("mercy"));
}

QTEST_MAIN(TestTranslationWindow)
#include "test_translation_window.moc"
