// The word dictionary's listing: pages, the letter filter, the delayed search and showing a word.
#include "views/dialogs/dictionary/word_dictionary_dialog.h"

#include "models/database/db_manager.h"
#include "utils/dictionary_text.h"
#include "views/dialogs/dictionary/word_item_delegate.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QtDebug>

// Fills the list with one page of words and keeps the page label, paging buttons and shown word in
// step with it. The letter filter, search term and page number are shared state: the navigation
// methods change them and then call load_words, while typing only starts m_search_timer. Filter
// and search exclude each other, so setting one clears the other and returns to page 1. Choosing a
// row leads to show_record, which sets the current_word_id that editing works on. Navigation is
// refused during an edit.
void WordDictionaryDialog::load_words()
{
    // This load already uses the latest search_term, so a search still waiting on the timer would
    // only repeat it.
    m_search_timer->stop();
    word_list->clear();
    WordRecords records;
    try {
        // Page and total must come from the same condition, or the page count would not match the
        // rows.
        if (!filter_letter.isEmpty()) {
            records = m_db.get_words_starting_with(filter_letter, current_page, page_size);
            total_words = m_db.get_total_words_starting_with(filter_letter);
        } else {
            records = m_db.get_all_words(current_page, page_size, search_term);
            total_words = m_db.get_total_word_count(search_term);
        }
    } catch (const std::exception &e) {
        // The list stays empty and says why; the shown word and its definition stay.
        const QString detail = QString::fromUtf8(e.what());
        qWarning().noquote() << "Error loading words:" << detail;
        // Zeroed along with the list, so paging is not worked out from an earlier load.
        total_words = 0;
        list_count_label->setText(dictionary_text::count_label(0, 0));
        update_paging_buttons();
        show_message(tr("تعذر تحميل الكلمات: %1").arg(detail), 10000);
        // Sent on failure too, so whoever waits for the load is not left waiting.
        emit page_loaded();
        return;
    }

    for (const WordRecord &record : records) {
        auto *item = new QListWidgetItem(record.word);
        // The row carries the whole record, so showing a word needs no further query.
        item->setData(WordItemDelegate::record_role, QVariant::fromValue(record));
        // In a right-to-left layout Qt mirrors AlignRight to the left; AlignAbsolute prevents
        // that.
        item->setTextAlignment(int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter));
        word_list->addItem(item);
    }
    list_count_label->setText(dictionary_text::count_label(records.size(), total_words));
    // The shown word keeps its row when the page holds it; a list of one word shows that word
    // at once (there is nowhere for Down to go).
    int current = -1;
    for (int row = 0; row < records.size() && current_word_id; ++row) {
        if (records.at(row).id == *current_word_id)
            current = row;
    }
    // Not during an edit, where the word in the editor must stay the current one.
    if (current < 0 && records.size() == 1 && !edit_mode)
        current = 0;
    if (current >= 0)
        word_list->setCurrentRow(current);
    update_paging_buttons();
    show_message(dictionary_text::listing_status(filter_letter, search_term, total_words));
    emit page_loaded();
}

void WordDictionaryDialog::update_paging_buttons()
{
    // On page 1 of 3 only next is enabled, on page 3 of 3 only previous. During an edit both are
    // off.
    const int pages = dictionary_text::page_count(total_words, page_size);
    page_label->setText(dictionary_text::page_label(current_page, pages));
    prev_button->setEnabled(!edit_mode && current_page > 1);
    next_button->setEnabled(!edit_mode && current_page < pages);
}

// An empty letter removes the filter, since load_words then takes its unfiltered branch.
void WordDictionaryDialog::filter_by_letter(const QString &letter)
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات الحالية أولاً قبل التصفية"));
        return;
    }
    filter_letter = letter;
    search_term.clear();
    clear_search_box();
    current_page = 1;
    load_words();
}

void WordDictionaryDialog::clear_search_box()
{
    // Unblocked, the clearing would count as typing: on_search_changed would wipe the letter just
    // chosen and start the timer again.
    const QSignalBlocker blocker(search_input);
    search_input->clear();
    m_search_timer->stop();
}

void WordDictionaryDialog::on_search_changed(const QString &text)
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات الحالية أولاً قبل البحث"));
        return;
    }
    search_term = text.trimmed();
    filter_letter.clear();
    current_page = 1;
    // Starting a running timer restarts it, so several quick keystrokes lead to one load after the
    // last.
    m_search_timer->start();
}

// While this is true, the list still shows the results from before the latest typing.
bool WordDictionaryDialog::search_pending() const
{
    return m_search_timer->isActive();
}

void WordDictionaryDialog::prev_page()
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات الحالية أولاً قبل التنقل بين الصفحات"));
        return;
    }
    if (current_page > 1) {
        --current_page;
        load_words();
    }
}

void WordDictionaryDialog::next_page()
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات الحالية أولاً قبل التنقل بين الصفحات"));
        return;
    }
    // The limit comes from total_words as of the last load.
    if (current_page < dictionary_text::page_count(total_words, page_size)) {
        ++current_page;
        load_words();
    }
}

void WordDictionaryDialog::on_word_selected(QListWidgetItem *item)
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات أولاً قبل اختيار كلمة أخرى"));
        return;
    }
    if (!item)
        return;
    const std::optional<WordRecord> record
        = WordItemDelegate::record_of(item->data(WordItemDelegate::record_role));
    if (record)
        show_record(*record);
}

// Does not check edit_mode itself; callers must, because it replaces the editor's text and the
// baseline.
void WordDictionaryDialog::show_record(const WordRecord &record)
{
    current_word_id = record.id;
    word_label->setText(record.word);
    timestamp_label->setText(dictionary_text::timestamp_line(record.created, record.modified));
    definition_edit->setPlainText(record.definition);
    original_definition = record.definition;
    edit_button->setEnabled(true);
    delete_button->setEnabled(true);
    copy_button->setEnabled(true);
}

// The counterpart of show_record: with no current id, editing and deleting have nothing to act on.
void WordDictionaryDialog::clear_shown_word()
{
    current_word_id.reset();
    word_label->clear();
    timestamp_label->clear();
    definition_edit->clear();
    original_definition.clear();
    edit_button->setEnabled(false);
    delete_button->setEnabled(false);
    copy_button->setEnabled(false);
}

void WordDictionaryDialog::activate_row(QListWidgetItem *item)
{
    // Double-click or Enter: the word is shown as a click would, and handed to the main
    // window's search field.
    if (edit_mode || !item)
        return;
    const std::optional<WordRecord> record
        = WordItemDelegate::record_of(item->data(WordItemDelegate::record_role));
    if (!record)
        return;
    show_record(*record);
    emit word_selected(record->word, record->definition);
}

void WordDictionaryDialog::move_current_row(int step)
{
    const int rows = word_list->count();
    if (rows == 0)
        return;
    const int current = word_list->currentRow();
    // With no current row, a step down enters at row 0 and a step up at the last row. The ends do
    // not wrap: in a list of 5, a step of 1 from row 4 gives 5 and is ignored.
    int next = current < 0 ? (step > 0 ? 0 : rows - 1) : current + step;
    if (next < 0 || next >= rows)
        return;
    word_list->setCurrentRow(next);
    word_list->scrollToItem(word_list->item(next));
}
