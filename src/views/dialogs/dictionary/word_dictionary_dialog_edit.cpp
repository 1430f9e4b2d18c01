// The word dictionary's editing: the edit mode, save, cancel, add, delete, copy and the CSV
// transfer.
#include "views/dialogs/dictionary/word_dictionary_dialog.h"

#include "models/database/db_manager.h"
#include "models/database/db_row_gone.h"
#include "models/database/disk_full.h"
#include "utils/dictionary_text.h"
#include "views/background_run.h"
#include "views/dialogs/dictionary/word_item_delegate.h"
#include "views/user_prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QtDebug>

namespace {

// Switches the dialog between browsing and editing one definition, and carries out the commands
// that change, copy or transfer stored words. An edit starts in toggle_edit_mode, which keeps the
// starting text in original_definition; on_definition_changed compares against it, and the edit
// ends through save_word, save_as_new_word or drop_edit. Add, delete, copy, import and export
// refuse to run while edit_mode is set, so they cannot disturb a half-typed definition. Failures
// of the store arrive as exceptions and end as messages here. Commands that change which words
// exist finish with load_words, while a plain save patches the one list row in place.
const QString kCsvFilter = QStringLiteral("CSV Files (*.csv);;All Files (*)");

// A full disk is tested first because it has its own message; the general import text would hide
// the cause. Export uses this too.
QString error_text(const std::exception &e)
{
    if (is_disk_full(e))
        return disk_full_text_arabic();
    return dictionary_text::import_error_text(e);
}

} // namespace

// Derives every button state from the mode and from whether a word is shown. It leaves the
// editor's read-only flag and unsaved_changes alone, so each caller sets those beside this call.
void WordDictionaryDialog::set_edit_mode(bool on)
{
    // Set before anything else here, because update_paging_buttons reads edit_mode and would
    // otherwise follow the old mode.
    edit_mode = on;
    const bool browsing = !on;
    word_list->setEnabled(browsing);
    all_button->setEnabled(browsing);
    for (QPushButton *button : qAsConst(letter_buttons))
        button->setEnabled(browsing);
    search_input->setEnabled(browsing);
    add_button->setEnabled(browsing);
    // Delete, copy and edit act on the shown word, so ending an edit must not enable them when
    // there is none.
    const bool has_word = current_word_id.has_value();
    delete_button->setEnabled(browsing && has_word);
    copy_button->setEnabled(browsing && has_word);
    edit_button->setEnabled(browsing && has_word);
    import_button->setEnabled(browsing);
    export_button->setEnabled(browsing);
    // The paging buttons follow the page again, as after a load.
    update_paging_buttons();

    save_button->setEnabled(on);
    cancel_button->setEnabled(on);
    // Closing by the button is held back during an edit; the way out is save or cancel.
    close_button->setEnabled(browsing);
    edit_button->setVisible(browsing);
    save_button->setVisible(on);
    cancel_button->setVisible(on);
}

// One action with two meanings: it starts an edit, or saves when one is already running. It never
// discards text.
void WordDictionaryDialog::toggle_edit_mode()
{
    if (!current_word_id)
        return;
    if (edit_mode) {
        save_word();
        return;
    }
    // The baseline is read through definition_text(), the same function on_definition_changed
    // compares with, so the two differ only when the text was really changed.
    original_definition = definition_text();
    unsaved_changes = false;
    definition_edit->setReadOnly(false);
    set_edit_mode(true);
    definition_edit->setFocus(Qt::OtherFocusReason);
    apply_editing_look();
    show_message(tr("وضع التعديل مفعل - يمكنك تعديل التعريف الآن"));
}

// Text that changes outside edit mode comes from another word being shown or cleared, and does not
// count as an edit.
void WordDictionaryDialog::on_definition_changed()
{
    if (!edit_mode)
        return;
    // Compared afresh each time rather than just set: typing "abcd" over "abc" gives true, and
    // going back to "abc" gives false again, so cancelling then asks nothing.
    unsaved_changes = definition_text() != original_definition;
    apply_editing_look();
}

// Returns true only once the definition is stored, which save_unsaved_work relies on. Every false
// return leaves edit mode on and the typed text in place.
bool WordDictionaryDialog::save_word()
{
    if (!current_word_id)
        return false;
    // A definition of blanks alone trims to nothing and is refused. That includes the single blank
    // add_new_word stores, so a new word needs real text before it can be saved.
    const QString definition = definition_text().trimmed();
    if (definition.isEmpty()) {
        UserPrompt::warning(this, tr("تحذير"), tr("لا يمكن حفظ تعريف فارغ"));
        return false;
    }
    try {
        m_db.update_word(*current_word_id, definition);
    } catch (const DbRowGone &) {
        // The row is gone, so repeating the update could not succeed; the text is offered as a new
        // entry instead.
        return save_as_new_word(definition);
    } catch (const std::exception &e) {
        // Still in edit mode, with the text as typed, so that saving can be tried again.
        report_store_error(tr("فشل حفظ التعريف"), e);
        return false;
    }

    // One clock reading serves both the list row and the timestamp line, so they cannot disagree.
    const QDateTime now = QDateTime::currentDateTime();
    std::optional<WordRecord> listed;
    // The row is patched rather than the page reloaded, which keeps the list as it stands. The
    // word may not be listed at all after a search; then listed stays empty and the timestamp line
    // is left alone.
    for (int row = 0; row < word_list->count(); ++row) {
        QListWidgetItem *item = word_list->item(row);
        std::optional<WordRecord> record
            = WordItemDelegate::record_of(item->data(WordItemDelegate::record_role));
        if (record && record->id == *current_word_id) {
            // record is a copy, so it has to be written back with setData. Without that, selecting
            // the row again would show the old definition.
            record->definition = definition;
            record->modified = dictionary_text::timestamp_text(now);
            item->setData(WordItemDelegate::record_role, QVariant::fromValue(*record));
            listed = record;
            break;
        }
    }

    definition_edit->setReadOnly(true);
    set_edit_mode(false);
    unsaved_changes = false;
    if (listed)
        timestamp_label->setText(dictionary_text::saved_timestamp_line(listed->created, now));
    apply_theme_styles();
    show_message(tr("تم حفظ التعريف بنجاح"));
    return true;
}

// Expects the definition already trimmed and not empty, as save_word passes it. Declining, a store
// error and a word that exists again all return false with the edit still open.
bool WordDictionaryDialog::save_as_new_word(const QString &definition)
{
    // The word was removed since it was shown (a restore, an import, another program): nothing
    // was stored. The definition stays in the editor, in edit mode, whatever the answer.
    const QString word = word_label->text();
    if (UserPrompt::question(this, tr("الكلمة غير موجودة"),
                             tr("لم تعد الكلمة '%1' محفوظة في القاموس، فلم يُحفظ التعريف.").arg(word)
                                 + QStringLiteral("\n\n") + tr("هل تريد حفظ التعريف كلمة جديدة؟"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes) {
        show_message(tr("لم يُحفظ التعريف - النص باقٍ في المحرر"));
        return false;
    }
    std::optional<qint64> id;
    try {
        id = m_db.add_word(word, definition);
    } catch (const std::exception &e) {
        report_store_error(tr("فشل حفظ التعريف"), e);
        return false;
    }
    if (!id) {
        // Another entry of that word came in meanwhile; its definition is not overwritten.
        UserPrompt::warning(this, tr("تحذير"),
                            tr("الكلمة '%1' موجودة في القاموس بتعريف آخر، فلم يُحفظ التعريف. "
                               "النص باقٍ في المحرر.")
                                .arg(word));
        return false;
    }
    // The new id is adopted before load_words, which looks for current_word_id to keep the word's
    // row current. Later saves and deletes then reach the new row as well.
    current_word_id = id;
    definition_edit->setReadOnly(true);
    set_edit_mode(false);
    unsaved_changes = false;
    load_words();
    apply_theme_styles();
    show_message(tr("تم حفظ التعريف كلمة جديدة"));
    return true;
}

// Asks only when the text differs from the baseline, with No as the default, so a stray Enter
// keeps the edit.
void WordDictionaryDialog::cancel_edit()
{
    if (!current_word_id || !edit_mode)
        return;
    if (unsaved_changes
        && UserPrompt::question(this, tr("تعديلات غير محفوظة"),
                                tr("لديك تعديلات غير محفوظة. هل تريد بالتأكيد التخلي عن هذه "
                                   "التغييرات؟"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        return;
    }
    drop_edit();
    show_message(tr("تم إلغاء التعديل"));
}

// Ends an edit without asking and without touching the store. Both cancel_edit and
// discard_unsaved_work come through here, so any question belongs in the caller.
void WordDictionaryDialog::drop_edit()
{
    definition_edit->setPlainText(original_definition);
    definition_edit->setReadOnly(true);
    set_edit_mode(false);
    unsaved_changes = false;
    apply_theme_styles();
}

// An open edit with no changed text counts as nothing to save.
std::optional<UnsavedWork> WordDictionaryDialog::unsaved_work() const
{
    if (!edit_mode || !unsaved_changes || !current_word_id)
        return std::nullopt;
    return UnsavedWork{
        QStringLiteral("dictionary"),
        {QStringLiteral("definition of \"") + word_label->text() + QLatin1Char('"')}};
}

// True means nothing is left unsaved, either because there was nothing or because save_word stored
// it.
bool WordDictionaryDialog::save_unsaved_work()
{
    return !unsaved_work() || save_word();
}

void WordDictionaryDialog::discard_unsaved_work()
{
    // Tests edit_mode rather than unsaved_changes, so an edit without changes is closed too.
    if (edit_mode)
        drop_edit();
}

QVector<RecoveredWork> WordDictionaryDialog::recovery_work() const
{
    const std::optional<UnsavedWork> work = unsaved_work();
    if (!work)
        return {};
    // Both id and word are kept because restore_recovered_work looks the word up by name and then
    // checks the id. The text is stored as typed, not trimmed.
    return {RecoveredWork{QStringLiteral("dictionary"),
                          QString::number(*current_word_id),
                          unsaved_work_text({*work}),
                          definition_text(),
                          {{QStringLiteral("word_id"), *current_word_id},
                           {QStringLiteral("word"), word_label->text()}},
                          {},
                          {}}};
}

// Refuses during an edit, since showing the recovered word would replace the text being typed.
bool WordDictionaryDialog::restore_recovered_work(const RecoveredWork &work)
{
    if (edit_mode)
        return false;
    std::optional<WordRecord> record;
    try {
        record = m_db.get_word_by_name(work.data.value(QStringLiteral("word")).toString());
    } catch (const std::exception &e) {
        report_store_error(tr("فشل تحميل الكلمة"), e);
        return false;
    }
    // The word must still be the one edited, not a new word of the same spelling.
    if (!record
        || record->id != work.data.value(QStringLiteral("word_id")).toVariant().toLongLong())
        return false;
    // The order matters. show_record sets current_word_id, without which toggle_edit_mode does
    // nothing; toggle_edit_mode takes the stored definition as baseline; only then does the
    // recovered text go in. With "a" stored and "ab" recovered, the baseline is "a", so cancelling
    // returns to "a".
    show_record(*record);
    toggle_edit_mode();
    definition_edit->setPlainText(work.text);
    return true;
}

void WordDictionaryDialog::add_new_word()
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات الحالية أولاً قبل إضافة كلمة جديدة"));
        return;
    }
    const std::optional<QString> entered
        = UserPrompt::get_text(this, tr("إضافة كلمة جديدة"), tr("أدخل الكلمة الجديدة:"));
    if (!entered || entered->trimmed().isEmpty())
        return;
    const QString word = entered->trimmed();
    try {
        // The lookup gives the common case a clear message. add_word can still return nothing, for
        // instance when the word came in between the two calls, so its result is checked as well.
        if (m_db.get_word_by_name(word)) {
            UserPrompt::information(this, tr("معلومات"),
                                    tr("الكلمة '%1' موجودة بالفعل في القاموس").arg(word));
            return;
        }
        if (!m_db.add_word(word, QStringLiteral(" "))) {
            UserPrompt::warning(this, tr("خطأ"), tr("فشل إضافة الكلمة - قد تكون موجودة بالفعل"));
            return;
        }
    } catch (const std::exception &e) {
        report_store_error(tr("فشل إضافة الكلمة"), e);
        return;
    }

    // Any filter or search could hide the new word, so both are dropped before the reload. Only
    // the first page is then looked through: a word that sorts onto a later page is stored but not
    // selected.
    search_term.clear();
    filter_letter.clear();
    clear_search_box();
    current_page = 1;
    load_words();
    for (int row = 0; row < word_list->count(); ++row) {
        QListWidgetItem *item = word_list->item(row);
        const std::optional<WordRecord> record
            = WordItemDelegate::record_of(item->data(WordItemDelegate::record_role));
        if (record && record->word == word) {
            word_list->setCurrentItem(item);
            word_list->scrollToItem(item);
            on_word_selected(item);
            break;
        }
    }
    show_message(tr("تمت إضافة الكلمة '%1' بنجاح").arg(word));
}

void WordDictionaryDialog::delete_word()
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات الحالية أولاً قبل حذف كلمة"));
        return;
    }
    // The shown word is the one deleted, whether or not the list still has a row for it (a
    // search may have listed other words since).
    if (!current_word_id)
        return;
    // Taken now because clear_shown_word empties the label, and the closing messages still need
    // the word.
    const QString word = word_label->text();
    if (UserPrompt::question(this, tr("تأكيد الحذف"),
                             tr("هل أنت متأكد من حذف الكلمة '%1'؟").arg(word)
                                 + QStringLiteral("\n\n") + tr("هذا الإجراء لا يمكن التراجع عنه."),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        return;
    }
    try {
        m_db.delete_word(*current_word_id);
    } catch (const DbRowGone &) {
        // Removed since it was shown (a restore, an import, another program): the list is read
        // again so that it no longer offers the word.
        clear_shown_word();
        load_words();
        show_message(tr("لم تعد الكلمة '%1' محفوظة في القاموس، فلم يُحذف شيء").arg(word));
        return;
    } catch (const std::exception &e) {
        report_store_error(tr("فشل حذف الكلمة"), e);
        return;
    }
    // Cleared before the reload, because load_words may make a lone remaining word current, and
    // clearing afterwards would wipe it.
    clear_shown_word();
    load_words();
    show_message(tr("تم حذف الكلمة '%1'").arg(word));
}

void WordDictionaryDialog::copy_definition()
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات الحالية أولاً قبل النسخ"));
        return;
    }
    const QString definition = definition_text();
    // With nothing to copy, the clipboard keeps what it had.
    if (definition.isEmpty())
        return;
    QApplication::clipboard()->setText(
        dictionary_text::clipboard_text(word_label->text(), definition));
    show_message(tr("تم نسخ التعريف إلى الحافظة"), 2000);
}

void WordDictionaryDialog::import_words()
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات الحالية أولاً قبل الاستيراد"));
        return;
    }
    const std::optional<QString> path = UserPrompt::get_open_file_name(
        this, tr("استيراد كلمات من ملف CSV"), QDir::currentPath(), kCsvFilter);
    if (!path)
        return;
    // An empty file holds no words: nothing to import, and nothing wrong with that.
    const QFileInfo file(*path);
    // QFileInfo also reports size 0 for a file that does not exist, so isFile() keeps a missing
    // file from passing as an empty one.
    if (file.isFile() && file.size() == 0) {
        UserPrompt::information(this, tr("نتيجة الاستيراد"), dictionary_text::empty_import_text());
        return;
    }
    WordImportCounts counts;
    // An import that lasts longer than a second shows how many rows it has read; the dialog is
    // modal to this window, and each report lets the windows paint.
    QProgressDialog progress(this);
    progress.setWindowTitle(tr("استيراد كلمات من ملف CSV"));
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000);
    progress.setRange(0, 1000);
    // By default the dialog resets and hides on reaching its maximum. The last report can reach
    // 1000 before the import returns, so closing is left to the code below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const auto report = [&progress](const WordImportProgress &p) {
        progress.setLabelText(tr("تمت قراءة %1 سطر").arg(p.rows_read));
        // Progress in thousandths: 250,000 of 1,000,000 bytes sets 250. A total of zero cannot be
        // divided by and leaves the bar where it is.
        if (p.bytes_total > 0)
            progress.setValue(int(qMin<qint64>(1000, p.bytes_read * 1000 / p.bytes_total)));
    };
    try {
        // Override cursors stack, so success and failure must each restore exactly once, and do so
        // before a message box opens.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        progress.setValue(0); // starts the clock of the one-second delay
        counts = m_db.import_words_from_csv(*path, report);
        progress.close();
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        progress.close();
        QApplication::restoreOverrideCursor();
        UserPrompt::critical(this, tr("خطأ في الاستيراد"),
                             tr("فشل استيراد الملف:") + QLatin1Char('\n') + error_text(e));
        // Rows stored before a database failure stay; the list shows what the store holds.
        load_words();
        return;
    }
    UserPrompt::information_detail(
        this, tr("نتيجة الاستيراد"), tr("تم استيراد %1 كلمة بنجاح").arg(counts.imported),
        counts.errors > 0 ? tr("عدد الأخطاء: %1").arg(counts.errors) : QString());
    load_words();
}

void WordDictionaryDialog::export_words()
{
    if (edit_mode) {
        show_message(tr("قم بحفظ التعديلات الحالية أولاً قبل التصدير"));
        return;
    }
    // Counted before asking for a file name, so an empty dictionary never leads to a save dialog.
    // No search term is passed, unlike in load_words, so the list's filter plays no part.
    int count = 0;
    try {
        count = m_db.get_total_word_count();
    } catch (const std::exception &e) {
        UserPrompt::critical(this, tr("خطأ في التصدير"),
                             tr("فشل تصدير الملف:") + QLatin1Char('\n') + error_text(e));
        return;
    }
    if (count == 0) {
        UserPrompt::information(this, tr("معلومات"), tr("لا توجد كلمات لتصديرها"));
        return;
    }
    const std::optional<QString> path = UserPrompt::get_save_file_name(
        this, tr("تصدير الكلمات إلى ملف CSV"),
        dictionary_text::export_file_name(QDateTime::currentDateTime()), kCsvFilter);
    if (!path)
        return;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The lambda holds path by reference and success is reported right below, so this call
        // must not return before the export has ended, and its exceptions must surface here.
        run_in_background(this, tr("جار تصدير الكلمات…"),
                          [this, &path] { m_db.export_words_to_csv(*path); });
        QApplication::restoreOverrideCursor();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        UserPrompt::critical(this, tr("خطأ في التصدير"),
                             tr("فشل تصدير الملف:") + QLatin1Char('\n') + error_text(e));
        return;
    }
    UserPrompt::information(this, tr("نجاح"),
                            tr("تم تصدير %1 كلمة إلى:").arg(count) + QLatin1Char('\n') + *path);
}
