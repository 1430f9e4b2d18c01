// The word dictionary's window and listing: pages, the letter filter, the delayed search,
// showing a word, the keys that move through the list, the theme and its contrast, and the
// letter buttons in view.
#include "dictionary_fixture.h"
#include "utils/colour_contrast.h"
#include "utils/theme.h"
#include "utils/theme_colours.h"
#include "views/dialogs/dictionary/definition_highlighter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// Drives WordDictionaryDialog through its own widgets and slots, then compares its labels, list,
// buttons and state with exact expected values. Each test builds a DetailFixture, puts its words
// in the fixture's store and only then constructs the dialog, because the words must be there for
// the first load. Searches run after a delay, so tests wait for them with QTRY_ macros or a
// page_loaded spy, while letter buttons, paging and theme changes are checked straight after the
// call. Functions ending in _data supply the rows for the test of the same name. The tests share
// the temporary home directory and the static state of UserPrompt.
class TestWordDictionary : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test, so the user's files are redirected before a
    // dialog or store exists.
    void initTestCase() { isolate_user_files(m_home.path()); }
    // Runs before each test function and again for each data row, so no test depends on the prompt
    // mode an earlier one left behind.
    void init() { UserPrompt::set_test_mode(true); }

    void empty_dictionary_and_window();
    void paging_data();
    void paging();
    void letter_filter_and_search_clear_each_other();
    void search_reaches_the_store_once_after_the_pause();
    void search_finds_definitions_and_plain_alef();
    void search_term_keeps_pattern_characters();
    void click_shows_the_word_and_paging_keeps_it();
    void arrow_keys_show_the_word_they_reach();
    void a_list_of_one_word_shows_it();
    void activating_a_row_hands_the_word_on();
    void any_text_is_shown_exactly();
    void theme_change_recolours_at_once();
    void labels_and_placeholders_read_data();
    void labels_and_placeholders_read();
    void every_letter_is_in_view_data();
    void every_letter_is_in_view();
    void store_failure_on_load_keeps_the_shown_word();

private:
    // QTemporaryDir deletes its directory when destroyed; as a member it lasts until the last test
    // has run.
    QTemporaryDir m_home;
};

// With no words the counts must read as zero, yet there is still one page: "1 of 1", with both
// paging buttons off.
void TestWordDictionary::empty_dictionary_and_window()
{
    DetailFixture fixture;
    // The second argument is the theme; most tests pass nullptr, so the dialog has to work without
    // one.
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("قاموس كلمات القرآن"));
    QCOMPARE(dialog.layoutDirection(), Qt::RightToLeft);
    QVERIFY(!dialog.isModal());
    QCOMPARE(dialog.search_input->placeholderText(), QStringLiteral("ابحث عن كلمة أو تعريف..."));
    // focusWidget() reports which child would receive the focus, so this holds although the dialog
    // is never shown.
    QCOMPARE(dialog.focusWidget(), dialog.search_input);

    QCOMPARE(dialog.list_count_label->text(), QStringLiteral("0 كلمة (من أصل 0)"));
    QCOMPARE(dialog.page_label->text(), QStringLiteral("صفحة 1 من 1"));
    QVERIFY(!dialog.prev_button->isEnabled());
    QVERIFY(!dialog.next_button->isEnabled());
    QCOMPARE(status_of(dialog), QStringLiteral("إجمالي الكلمات: 0"));
    for (QPushButton *button : {dialog.delete_button, dialog.copy_button, dialog.edit_button})
        QVERIFY(!button->isEnabled());
    // isHidden() is true only for a widget hidden explicitly. isVisible() would be false for every
    // child here, as the dialog itself is not shown, and would prove nothing.
    QVERIFY(dialog.save_button->isHidden());
    QVERIFY(dialog.cancel_button->isHidden());

    // "الكل" and one button per letter, in order, with their tooltips.
    QCOMPARE(dialog.all_button->text(), QStringLiteral("الكل"));
    // "الكل" is a separate button and is not counted among these 32.
    QCOMPARE(dialog.letter_buttons.size(), 32);
    QString letters;
    for (QPushButton *button : qAsConst(dialog.letter_buttons))
        letters += button->text();
    // Compares content and order in one step. The alef forms here are أ and آ; plain alef has no
    // button.
    QCOMPARE(letters, QStringLiteral("أبتثجحخدذرزسشصضطظعغفقكلمنهويءآىئ"));
    QCOMPARE(dialog.letter_buttons.first()->toolTip(), QStringLiteral("كلمات تبدأ بـ 'أ'"));
}

// The rows sit around the page size of 50: a full page must not open an empty second one, one word
// more must, and 120 words leave 20 on page three.
void TestWordDictionary::paging_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rows_on_last_page");
    QTest::newRow("one page of 50") << 50 << 1 << 50;
    QTest::newRow("51 words") << 51 << 2 << 1;
    QTest::newRow("120 words") << 120 << 3 << 20;
}

// Walks from the first page to the last, tries to go further, then takes one step back, checking
// labels, rows and buttons on the way.
void TestWordDictionary::paging()
{
    QFETCH(int, words);
    QFETCH(int, pages);
    QFETCH(int, rows_on_last_page);
    DetailFixture fixture;
    add_numbered_words(*fixture.db, words);
    WordDictionaryDialog dialog(*fixture.db, nullptr);

    QCOMPARE(dialog.word_list->count(), qMin(words, 50));
    QCOMPARE(dialog.page_label->text(), QStringLiteral("صفحة 1 من %1").arg(pages));
    QCOMPARE(dialog.next_button->isEnabled(), pages > 1);
    QVERIFY(!dialog.prev_button->isEnabled());
    // Starts at 2 because the dialog opens on page 1: three pages take two calls, one page takes
    // none.
    for (int page = 2; page <= pages; ++page)
        dialog.next_page();
    dialog.next_page(); // past the last page: nothing
    QCOMPARE(dialog.current_page, pages);
    QCOMPARE(dialog.word_list->count(), rows_on_last_page);
    // The first number is the rows on this page, the second the whole total: the third page of 120
    // words reads 20 of 120.
    QCOMPARE(dialog.list_count_label->text(),
             QStringLiteral("%1 كلمة (من أصل %2)").arg(rows_on_last_page).arg(words));
    // Words are numbered from zero and padded to four digits, so the last of 120 is "w0119".
    QCOMPARE(dialog.word_list->item(rows_on_last_page - 1)->text(),
             QStringLiteral("w%1").arg(words - 1, 4, 10, QLatin1Char('0')));
    QVERIFY(!dialog.next_button->isEnabled());
    QCOMPARE(dialog.prev_button->isEnabled(), pages > 1);
    if (pages > 1) {
        dialog.prev_page();
        QCOMPARE(dialog.current_page, pages - 1);
        // The first row of page p is word (p - 1) * 50. Stepping back from page 3 lands on page 2,
        // which starts at "w0050".
        QCOMPARE(dialog.word_list->item(0)->text(),
                 QStringLiteral("w%1").arg((pages - 2) * 50, 4, 10, QLatin1Char('0')));
    }
}

// The letter filter and the search term exclude each other: setting either one empties the other,
// and "الكل" empties both.
void TestWordDictionary::letter_filter_and_search_clear_each_other()
{
    DetailFixture fixture;
    // Chosen so that each step lists a different number of words: "كت" finds two, the letter ك
    // three, "بي" one, and no filter four.
    for (const QString &word : {QStringLiteral("كتاب"), QStringLiteral("كرسي"),
                                QStringLiteral("بيت"), QStringLiteral("كتب")})
        fixture.db->add_word(word, QStringLiteral("معنى"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    // Created after the dialog, so loading done by the constructor is not counted.
    QSignalSpy loads(&dialog, &WordDictionaryDialog::page_loaded);

    dialog.search_input->setText(QStringLiteral("كت"));
    // Keeps the event loop running until the delayed search has fired; a plain QCOMPARE would
    // still see zero.
    QTRY_COMPARE(loads.count(), 1);
    QCOMPARE(listed_words(dialog), (QStringList{QStringLiteral("كتاب"), QStringLiteral("كتب")}));

    // A letter button after a search: the letter's words, an empty search box, no delayed
    // search started by the clearing.
    dialog.letter_buttons.at(dictionary_text::letters().indexOf(QChar(0x0643)))->click(); // ك
    // No event loop has run since the click, so the letter's page was loaded directly and not
    // through the search delay.
    QCOMPARE(loads.count(), 2);
    QVERIFY(dialog.search_input->text().isEmpty());
    QVERIFY(dialog.search_term.isEmpty());
    QVERIFY(!dialog.search_pending());
    QCOMPARE(dialog.filter_letter, QStringLiteral("ك"));
    QCOMPARE(dialog.word_list->count(), 3);
    QCOMPARE(status_of(dialog), QStringLiteral("عرض الكلمات التي تبدأ بـ 'ك' - 3 كلمة"));

    // Typing after a letter filter drops the letter.
    dialog.search_input->setText(QStringLiteral("بي"));
    // The letter is dropped as soon as the text changes, before the delayed search has loaded
    // anything.
    QVERIFY(dialog.filter_letter.isEmpty());
    QTRY_COMPARE(loads.count(), 3);
    QCOMPARE(listed_words(dialog), QStringList{QStringLiteral("بيت")});
    QCOMPARE(status_of(dialog), QStringLiteral("نتائج البحث عن 'بي' - 1 كلمة"));

    dialog.all_button->click();
    QCOMPARE(dialog.word_list->count(), 4);
    QVERIFY(dialog.search_input->text().isEmpty());
}

// Several quick keystrokes must end in a single load, made after the pause and with the final
// term.
void TestWordDictionary::search_reaches_the_store_once_after_the_pause()
{
    DetailFixture fixture;
    add_numbered_words(*fixture.db, 120);
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();
    // Leaves page 1 so that the return to it on typing can be seen. It comes before the spy, so
    // this load is not counted.
    dialog.next_page();
    QSignalSpy loads(&dialog, &WordDictionaryDialog::page_loaded);

    // Sends one key event per character, so the text changes five times. The two leading spaces
    // must not become part of the term.
    QTest::keyClicks(dialog.search_input, QStringLiteral("  w01"));
    // The page and the term change at once; only the load waits for the pause.
    QCOMPARE(dialog.current_page, 1);
    QCOMPARE(dialog.search_term, QStringLiteral("w01"));
    QCOMPARE(loads.count(), 0);
    QTest::qWait(WordDictionaryDialog::search_delay_ms / 2);
    QCOMPARE(loads.count(), 0);
    QTRY_COMPARE(loads.count(), 1);
    // Waits well past the delay, so a second search left over from an earlier keystroke would show
    // up in the count.
    QTest::qWait(WordDictionaryDialog::search_delay_ms * 2);
    QCOMPARE(loads.count(), 1);
    QCOMPARE(dialog.word_list->count(), 20); // w0100 to w0119
    QCOMPARE(dialog.page_label->text(), QStringLiteral("صفحة 1 من 1"));
}

void TestWordDictionary::search_finds_definitions_and_plain_alef()
{
    DetailFixture fixture;
    fixture.db->add_word(QStringLiteral("استغفار"), QStringLiteral("طلب المغفرة"));
    fixture.db->add_word(QStringLiteral("أمر"), QStringLiteral("ضد النهي"));
    fixture.db->add_word(QStringLiteral("توبة"), QStringLiteral("رجوع إلى الله"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);

    // This text occurs in a definition and in none of the words, so a match proves that
    // definitions are searched.
    dialog.search_input->setText(QStringLiteral("رجوع"));
    QTRY_COMPARE(listed_words(dialog), QStringList{QStringLiteral("توبة")});

    // A word with a plain alef has no letter button, but the search box finds it.
    dialog.letter_buttons.first()->click(); // أ
    // "استغفار" begins with plain alef and must not be listed under أ.
    QCOMPARE(listed_words(dialog), QStringList{QStringLiteral("أمر")});
    dialog.search_input->setText(QStringLiteral("استغ"));
    QTRY_COMPARE(listed_words(dialog), QStringList{QStringLiteral("استغفار")});
}

void TestWordDictionary::search_term_keeps_pattern_characters()
{
    DetailFixture fixture;
    fixture.db->add_word(QStringLiteral("a"), QStringLiteral("x"));
    fixture.db->add_word(QStringLiteral("نسبة"), QStringLiteral("50% من"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);

    // "_" stands for any one character, "%" for any run, as the store's search has it.
    dialog.search_input->setText(QStringLiteral("_"));
    QTRY_COMPARE(dialog.total_words, 2);
    // Matches "50% من": the 0, then "%" standing for the percent sign and the space, then م. Taken
    // literally the three characters would not match, because of that space.
    dialog.search_input->setText(QStringLiteral("0%م"));
    QTRY_COMPARE(listed_words(dialog), QStringList{QStringLiteral("نسبة")});
    // The status repeats the term as typed, with its pattern character.
    QCOMPARE(status_of(dialog), QStringLiteral("نتائج البحث عن '0%م' - 1 كلمة"));
}

// Shows two words by clicking, then turns the page to prove that the details pane does not depend
// on the word still being listed.
void TestWordDictionary::click_shows_the_word_and_paging_keeps_it()
{
    DetailFixture fixture;
    add_numbered_words(*fixture.db, 60);
    // Fixed, equal times give an exact label to compare with: where created and modified agree,
    // only the time of adding is shown.
    exec_sql(*fixture.db,
             QStringLiteral("UPDATE word_dictionary SET created = '2024-01-02 03:04:05',"
                            " modified = '2024-01-02 03:04:05' WHERE word = 'w0001';"));
    // A modified value that is not a date must leave the time label empty.
    exec_sql(*fixture.db,
             QStringLiteral("UPDATE word_dictionary SET created = '2024-01-02 03:04:05',"
                            " modified = 'edited by hand' WHERE word = 'w0002';"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();

    click_word(dialog, QStringLiteral("w0002"));
    QCOMPARE(dialog.word_label->text(), QStringLiteral("w0002"));
    QVERIFY(dialog.timestamp_label->text().isEmpty());

    click_word(dialog, QStringLiteral("w0001"));
    QCOMPARE(dialog.word_label->text(), QStringLiteral("w0001"));
    // The label stops at the minute: 03:04:05 is shown as 03:04.
    QCOMPARE(dialog.timestamp_label->text(), QStringLiteral("أضيفت: 2024-01-02 03:04"));
    QCOMPARE(dialog.definition_text(), QStringLiteral("تعريف 1"));
    QCOMPARE(dialog.original_definition, QStringLiteral("تعريف 1"));
    QVERIFY(dialog.definition_edit->isReadOnly());
    for (QPushButton *button : {dialog.delete_button, dialog.copy_button, dialog.edit_button})
        QVERIFY(button->isEnabled());

    // Page two of 60 words holds w0050 to w0059, so the shown w0001 loses its row.
    dialog.next_page();
    QVERIFY(!row_of(dialog, QStringLiteral("w0001")));
    QCOMPARE(dialog.word_label->text(), QStringLiteral("w0001"));
    QCOMPARE(dialog.definition_text(), QStringLiteral("تعريف 1"));
    // The id stays set as well, so the dialog still has a current word although no row stands for
    // it.
    QVERIFY(dialog.current_word_id);
}

// Moving the current row by keyboard must show the word just as a click does, whether the focus is
// in the search box or in the list.
void TestWordDictionary::arrow_keys_show_the_word_they_reach()
{
    DetailFixture fixture;
    add_numbered_words(*fixture.db, 3);
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();
    click_word(dialog, QStringLiteral("w0000"));

    // From the search box, Down and Up reach the dialog, which moves the list's row and shows
    // its word.
    dialog.search_input->setFocus();
    QTest::keyClick(dialog.search_input, Qt::Key_Down);
    QTest::keyClick(dialog.search_input, Qt::Key_Down);
    // Row 0 was clicked, so two presses of Down reach row 2.
    QCOMPARE(dialog.word_list->currentRow(), 2);
    QCOMPARE(dialog.word_label->text(), QStringLiteral("w0002"));
    QTest::keyClick(dialog.search_input, Qt::Key_Down); // no row after the last
    QCOMPARE(dialog.word_list->currentRow(), 2);
    QTest::keyClick(dialog.search_input, Qt::Key_Up);
    QCOMPARE(dialog.word_list->currentRow(), 1);
    QCOMPARE(dialog.word_label->text(), QStringLiteral("w0001"));
    QCOMPARE(dialog.definition_text(), QStringLiteral("تعريف 1"));

    // In the list too; Del then asks about the highlighted word, F2 edits it.
    dialog.word_list->setFocus();
    QTest::keyClick(dialog.word_list, Qt::Key_Up);
    QCOMPARE(dialog.word_label->text(), QStringLiteral("w0000"));
    // The recorded texts are static and outlive a test; clearing them makes sure that last() below
    // is the prompt raised by Del.
    UserPrompt::shown_texts().clear();
    // Has to be set before the key press, as the prompt is answered while the key is being
    // handled. "No" keeps the word, so F2 can edit it next.
    UserPrompt::preset_answer(QMessageBox::No);
    QTest::keyClick(dialog.word_list, Qt::Key_Delete);
    QVERIFY(UserPrompt::shown_texts().last().contains(QStringLiteral("'w0000'")));
    QTest::keyClick(dialog.word_list, Qt::Key_F2);
    QVERIFY(dialog.edit_mode);
    QCOMPARE(dialog.definition_text(), QStringLiteral("تعريف 0"));
    dialog.cancel_edit();
}

// A search that leaves a single result shows it without a click, and the shown word stays current
// when the list grows again.
void TestWordDictionary::a_list_of_one_word_shows_it()
{
    DetailFixture fixture;
    add_numbered_words(*fixture.db, 3);
    fixture.db->add_word(QStringLiteral("صبر"), QStringLiteral("حبس النفس"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();
    // With four words listed, none is chosen on opening.
    QVERIFY(dialog.word_label->text().isEmpty());
    dialog.search_input->setText(QStringLiteral("صبر"));
    QTRY_COMPARE(listed_words(dialog), QStringList{QStringLiteral("صبر")});
    QCOMPARE(dialog.word_label->text(), QStringLiteral("صبر"));
    QCOMPARE(dialog.definition_text(), QStringLiteral("حبس النفس"));
    QVERIFY(dialog.delete_button->isEnabled());

    // Listed again among others, the shown word keeps its row.
    dialog.search_input->clear();
    QTRY_COMPARE(dialog.word_list->count(), 4);
    QCOMPARE(dialog.word_list->currentItem()->text(), QStringLiteral("صبر"));
    QCOMPARE(dialog.word_label->text(), QStringLiteral("صبر"));
}

// Enter and double-click emit word_selected with the word and its definition, from the list and
// from the search box alike.
void TestWordDictionary::activating_a_row_hands_the_word_on()
{
    DetailFixture fixture;
    fixture.db->add_word(QStringLiteral("صبر"), QStringLiteral("حبس النفس"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();
    QSignalSpy selected(&dialog, &WordDictionaryDialog::word_selected);

    dialog.word_list->setFocus();
    dialog.word_list->setCurrentRow(0);
    QTest::keyClick(dialog.word_list, Qt::Key_Return);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().at(0).toString(), QStringLiteral("صبر"));
    QCOMPARE(selected.first().at(1).toString(), QStringLiteral("حبس النفس"));
    QCOMPARE(dialog.word_label->text(), QStringLiteral("صبر"));
    QVERIFY(dialog.isVisible()); // Enter pressed no button of the dialog

    // visualItemRect() answers in viewport coordinates, which is why the mouse events go to the
    // viewport and not to the list.
    const QRect rect = dialog.word_list->visualItemRect(dialog.word_list->item(0));
    QTest::mouseClick(dialog.word_list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(dialog.word_list->viewport(), Qt::LeftButton, {}, rect.center());
    // The click and the double-click together add one signal, so the click does not emit and the
    // double-click does not emit twice.
    QCOMPARE(selected.count(), 2);

    // From the search box: Down makes a row current, Enter activates it.
    dialog.word_list->setCurrentItem(nullptr);
    // No row is current at this point, so the first Enter has nothing to hand on and the count
    // stays at 2.
    dialog.search_input->setFocus();
    QTest::keyClick(dialog.search_input, Qt::Key_Return); // no current row: nothing
    QCOMPARE(selected.count(), 2);
    QTest::keyClick(dialog.search_input, Qt::Key_Down);
    QTest::keyClick(dialog.search_input, Qt::Key_Return);
    QCOMPARE(selected.count(), 3);
}

// Words and definitions must come back from the store and the widgets character for character,
// whatever they contain.
void TestWordDictionary::any_text_is_shown_exactly()
{
    DetailFixture fixture;
    // Mixes vowel marks, both kinds of quote and the pattern characters "%" and "_", which would
    // suffer from careless quoting or escaping.
    const QString word = QStringLiteral("بِسْمِ \"اللَّهِ\" 'x' 100%_ok");
    // Holds line breaks, an empty line, "**" and "--" markers, a no-break space and 102400
    // letters. QPlainTextEdit::toPlainText() turns a no-break space into an ordinary one, so
    // definition_text() has to preserve it by other means.
    const QString definition
        = QStringLiteral("**سطر أول\nسطر\u00A0ثان\n\n--%1").arg(QString(100 * 1024, QChar(0x0645)));
    fixture.db->add_word(word, definition);
    fixture.db->add_word(QStringLiteral("سطر\nثان"), QStringLiteral("كلمة فيها سطران"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();

    click_word(dialog, word);
    QCOMPARE(dialog.word_label->text(), word);
    QCOMPARE(dialog.definition_text(), definition);
    click_word(dialog, QStringLiteral("سطر\nثان"));
    QCOMPARE(dialog.word_label->text(), QStringLiteral("سطر\nثان"));

    // The quotes belong to the term and must be matched as ordinary characters.
    dialog.search_input->setText(QStringLiteral("\"اللَّهِ\""));
    QTRY_COMPARE(listed_words(dialog), QStringList{word});
}

// Switches the theme while a word is shown; no events are processed in between, so the dialog, its
// delegate and its highlighter must all have changed by the time set_dark() returns.
void TestWordDictionary::theme_change_recolours_at_once()
{
    DetailFixture fixture;
    fixture.db->add_word(QStringLiteral("كلمة"), QStringLiteral("--سطر"));
    // Declared before the dialog so that it is destroyed after it, since the dialog is given a
    // pointer to it.
    Theme theme;
    WordDictionaryDialog dialog(*fixture.db, &theme);
    dialog.show();
    click_word(dialog, QStringLiteral("كلمة"));
    QVERIFY(!dialog.is_dark_theme);
    const QString light_sheet = dialog.styleSheet();
    // Reads the colour from the last format range in the layout of the first line, which is where
    // a highlighter puts its formats; the document's own character format would not show it.
    // QColor::name() gives lower-case hex, hence toUpper().
    const auto dash_colour = [&] {
        const QTextLayout *layout = dialog.definition_edit->document()->firstBlock().layout();
        return layout->formats().last().format.foreground().color().name().toUpper();
    };
    QCOMPARE(dash_colour(), QStringLiteral("#9C2A00"));

    theme.set_dark(true);
    QVERIFY(dialog.is_dark_theme);
    QVERIFY(dialog.delegate->is_dark_theme());
    QVERIFY(dialog.highlighter->is_dark_theme());
    QVERIFY(dialog.styleSheet() != light_sheet);
    QVERIFY(dialog.styleSheet().contains(theme_colours::dark().dictionary));
    QCOMPARE(dash_colour(), QStringLiteral("#DA7A42"));
}

namespace {

// Drops the alpha channel, so a translucent colour has to be blended with its background before
// its contrast means anything.
colour_contrast::Rgb rgb(const QColor &colour)
{
    return {colour.red(), colour.green(), colour.blue()};
}

double contrast(const QColor &a, const QColor &b)
{
    return colour_contrast::contrast_ratio(rgb(a), rgb(b));
}

} // namespace

void TestWordDictionary::labels_and_placeholders_read_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Measures the contrast of placeholders and labels from the palettes the widgets really have, once
// per theme.
void TestWordDictionary::labels_and_placeholders_read()
{
    QFETCH(bool, dark);
    DetailFixture fixture;
    // Two words, so that none is shown before a click.
    fixture.db->add_word(QStringLiteral("كلمة"), QStringLiteral("تعريف"));
    fixture.db->add_word(QStringLiteral("لفظ"), QStringLiteral("تعريف آخر"));
    Theme theme;
    WordDictionaryDialog dialog(*fixture.db, &theme);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The theme is switched with the dialog open, as the reader does it.
    theme.set_dark(dark);
    // Taken after the theme switch, as it is the background for all the label checks below.
    const QColor window = dialog.palette().color(QPalette::Window);

    // The placeholders of the empty fields: dimmer than typed text, still readable.
    const auto check_placeholder = [&](QWidget *field) {
        // The placeholder colour may be translucent, so it is first blended over the field's base
        // colour; what is measured is the colour the reader sees. Read afresh for each field,
        // since the two may have different palettes.
        const QPalette colours = field->palette();
        const QColor base = colours.color(QPalette::Base);
        QColor placeholder = colours.color(QPalette::PlaceholderText);
        const colour_contrast::Rgb seen
            = colour_contrast::blend(rgb(placeholder), rgb(base), placeholder.alphaF());
        // Names the seen colour and the base in the failure message.
        const QString shown = colour_contrast::to_hex(seen) + QLatin1Char('/') + base.name();
        QVERIFY2(colour_contrast::contrast_ratio(seen, rgb(base)) >= colour_contrast::kTextMinimum,
                 qPrintable(shown));
        // The second limit keeps the placeholder distinct from typed text, so an empty field does
        // not look filled in.
        QVERIFY2(colour_contrast::contrast_ratio(seen, rgb(colours.color(QPalette::Text)))
                     >= theme_colours::kStateMinimum,
                 qPrintable(shown));
    };
    // A failing QVERIFY2 inside the lambda returns from the lambda only: the test is marked as
    // failed, but the checks after it still run.
    check_placeholder(dialog.search_input);
    // A placeholder is drawn only in an empty field, so no word may be shown yet.
    QVERIFY(dialog.definition_edit->toPlainText().isEmpty());
    check_placeholder(dialog.definition_edit);

    click_word(dialog, QStringLiteral("كلمة"));
    // Without text in the time label, its contrast check below would say nothing about what is
    // read.
    QVERIFY(!dialog.timestamp_label->text().isEmpty());
    for (QLabel *label : {dialog.word_label, dialog.timestamp_label}) {
        const QColor text = label->palette().color(QPalette::WindowText);
        QVERIFY2(contrast(text, window) >= colour_contrast::kTextMinimum,
                 qPrintable(text.name() + QLatin1Char('/') + window.name()));
    }
    // The title is large text.
    QVERIFY(contrast(dialog.title_label->palette().color(QPalette::WindowText), window)
            >= theme_colours::kLargeTextMinimum);
}

void TestWordDictionary::every_letter_is_in_view_data()
{
    QTest::addColumn<bool>("smallest");
    QTest::newRow("default size") << false;
    QTest::newRow("smallest size") << true;
}

// The letter buttons must all fit at the default size and at the smallest one, without squeezing
// the word list away.
void TestWordDictionary::every_letter_is_in_view()
{
    QFETCH(bool, smallest);
    DetailFixture fixture;
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (smallest) {
        dialog.resize(1, 1); // held at the smallest size the layout allows
        QTRY_COMPARE(dialog.size(), dialog.minimumSize());
    } else {
        QCOMPARE(dialog.size(), QSize(1000, 600));
    }
    // Lets pending layout work finish, so that the positions read below are the final ones.
    QApplication::processEvents();

    // Joins "الكل" and the 32 letters, so 33 buttons go through the same check.
    QVector<QPushButton *> buttons{dialog.all_button};
    buttons += dialog.letter_buttons;
    for (QPushButton *button : qAsConst(buttons)) {
        // Whole, and inside the dialog: nothing is cut off or scrolled away.
        QCOMPARE(button->visibleRegion(), QRegion(button->rect()));
        // Translates the button's rectangle into the dialog's coordinates; rect() alone starts at
        // 0,0 in the button's own.
        const QRect in_dialog(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        QVERIFY2(dialog.rect().contains(in_dialog), qPrintable(button->text()));
    }
    // The word list keeps room for two words.
    QVERIFY2(dialog.word_list->viewport()->height() >= 2 * WordItemDelegate::row_height,
             qPrintable(QString::number(dialog.word_list->viewport()->height())));
}

// When a reload fails, the list is emptied and the status says why, but the word being read stays
// on screen.
void TestWordDictionary::store_failure_on_load_keeps_the_shown_word()
{
    DetailFixture fixture;
    fixture.db->add_word(QStringLiteral("كلمة"), QStringLiteral("تعريف"));
    WordDictionaryDialog dialog(*fixture.db, nullptr);
    dialog.show();
    click_word(dialog, QStringLiteral("كلمة"));

    // The file is replaced by something that is not a database.
    QFile file(fixture.db->db_path());
    // The word is already shown by now, so the failure can only strike the reload. Truncating
    // first leaves nothing of the old database behind the new bytes.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    // Closing flushes the bytes to disk, so the dialog's next read meets the damaged file.
    file.close();
    dialog.all_button->click();
    // Only the fixed beginning is compared; the text after the colon is left open.
    QVERIFY(status_of(dialog).startsWith(QStringLiteral("تعذر تحميل الكلمات: ")));
    QCOMPARE(dialog.word_list->count(), 0);
    QCOMPARE(dialog.word_label->text(), QStringLiteral("كلمة"));
    QCOMPARE(dialog.definition_text(), QStringLiteral("تعريف"));
}

// Supplies a main() with a QApplication, which widgets need. The .moc include below it is required
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestWordDictionary)
#include "test_word_dictionary.moc"
