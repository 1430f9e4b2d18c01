/*
 * Shows, edits, saves and deletes the notes of one verse, one note at a time. set_ayah() picks the
 * verse and load_note() reads its notes, showing the first one and keeping its id and text. That
 * stored text, original_content, is the measure of change: the trimmed editor text is compared
 * with it to enable saving, to detect unsaved work and to restore the note when editing ends. The
 * check box holds the edit mode, and the editor's read-only state follows it through
 * toggle_edit_mode(). The save button, leaving with Escape and save_unsaved_work() all store
 * through store_note(), and note_changed tells others after a store or a deletion.
 */
#include "views/widgets/notes_widget.h"

#include "models/database/db_manager.h"
#include "models/database/db_row_gone.h"
#include "models/database/disk_full.h"
#include "models/search_engine.h"
#include "utils/notes_manager_text.h"
#include "utils/settings.h"
#include "utils/theme_colours.h"
#include "views/dialogs/dictionary/editor_text.h"
#include "views/user_prompt.h"

#include <QCheckBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kFontSizeKey = QStringLiteral("notes_font_size");
const QString kStatusColour = QStringLiteral("#666666");

} // namespace

NotesWidget::NotesWidget(DbManager *db, const SearchEngine *search_engine, QWidget *parent)
    : QWidget(parent), m_db(db), m_search_engine(search_engine)
{
    m_status_timer = new QTimer(this);
    m_status_timer->setSingleShot(true);
    connect(m_status_timer, &QTimer::timeout, this, &NotesWidget::clear_status);

    // The widgets must exist before the font and the colours are applied, since both work on the
    // editor and the status label.
    build_layout();

    // A stored size outside the limits is pulled to the nearest one, so the size buttons start
    // from a valid value.
    font_size = qBound(min_font_size, AppSettings().get_int(kFontSizeKey, 12), max_font_size);
    apply_font_size();
    apply_readable_colours();
}

void NotesWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        apply_readable_colours();
}

bool NotesWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A window style sheet gives the editor a new palette, with its placeholder as bright as
    // the text; it is made readable again each time.
    if (watched == editor
        && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        apply_readable_colours();
    // The event is only observed here; it still goes on to the editor.
    return QWidget::eventFilter(watched, event);
}

void NotesWidget::apply_readable_colours()
{
    // The status grey reads on a light window; on a dark one it is lightened as little as
    // reading needs.
    const QString status = QStringLiteral("color: %1;")
                               .arg(theme_colours::readable_text(
                                   kStatusColour, palette().color(QPalette::Window).name()));
    // Setting a style sheet makes Qt restyle the label, so it is set only when the colour has
    // really changed.
    if (status_label->styleSheet() != status)
        status_label->setStyleSheet(status);

    QPalette colours = editor->palette();
    const QColor placeholder(theme_colours::placeholder_text(colours.color(QPalette::Text).name(),
                                                             colours.color(QPalette::Base).name()));
    // Setting the palette sends the editor another PaletteChange, which eventFilter() answers by
    // calling this method again. The second pass finds the colour already in place and stops;
    // without the comparison the calls would not end.
    if (colours.color(QPalette::PlaceholderText) != placeholder) {
        colours.setColor(QPalette::PlaceholderText, placeholder);
        editor->setPalette(colours);
    }
}

void NotesWidget::build_layout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    verse_label = new QLabel(this);
    QFont label_font = verse_label->font();
    label_font.setPointSize(10);
    label_font.setBold(true);
    verse_label->setFont(label_font);
    layout->addWidget(verse_label);

    notes_notice = new QLabel(this);
    notes_notice->setWordWrap(true);
    notes_notice->setVisible(false);
    layout->addWidget(notes_notice);

    // Notes are Arabic: lines start at the right, the placeholder too.
    editor = new NoteEditor(this);
    editor->setPlaceholderText(tr("...أكتب هنا"));
    // Editing starts locked. The check box unlocks it, and handle_text_change() ignores text that
    // is set while the editor is read-only.
    editor->setReadOnly(true);
    editor->installEventFilter(this);
    QFont editor_font = editor->font();
    editor_font.setPointSize(12);
    editor->setFont(editor_font);
    layout->addWidget(editor, 1);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);

    status_label = new QLabel(this);
    QFont status_font = status_label->font();
    status_font.setPointSize(9);
    status_label->setFont(status_font);
    row->addWidget(status_label);
    row->addStretch();

    decrease_font_btn = new QPushButton(tr("A-"), this);
    decrease_font_btn->setFixedSize(30, 30);
    row->addWidget(decrease_font_btn);
    increase_font_btn = new QPushButton(tr("A+"), this);
    increase_font_btn->setFixedSize(30, 30);
    row->addWidget(increase_font_btn);

    edit_checkbox = new QCheckBox(tr("تمكين التعديل"), this);
    row->addWidget(edit_checkbox);

    back_button = new QPushButton(tr("رجوع"), this);
    back_button->setFixedSize(80, 30);
    row->addWidget(back_button);

    save_button = new QPushButton(tr("حفظ"), this);
    save_button->setFixedSize(80, 30);
    save_button->setEnabled(false);
    row->addWidget(save_button);

    layout->addLayout(row);

    connect(save_button, &QPushButton::clicked, this, &NotesWidget::save_note);
    // Code that enters or leaves edit mode only sets the check box; the rest of the switch hangs
    // on this signal.
    connect(edit_checkbox, &QCheckBox::stateChanged, this, &NotesWidget::toggle_edit_mode);
    connect(editor, &QPlainTextEdit::textChanged, this, &NotesWidget::handle_text_change);
    connect(increase_font_btn, &QPushButton::clicked, this, &NotesWidget::increase_font_size);
    connect(decrease_font_btn, &QPushButton::clicked, this, &NotesWidget::decrease_font_size);
    connect(editor, &NoteEditor::leave_requested, this, &NotesWidget::leave_editing);
}

bool NotesWidget::is_editing() const
{
    return edit_checkbox->isChecked();
}

QString NotesWidget::editor_text() const
{
    // A note keeps every character the user typed, no-break spaces included.
    return exact_plain_text(editor->document());
}

// Without a search engine the chapter name in the title is empty and the note still loads.
void NotesWidget::set_ayah(int surah, int ayah)
{
    current_surah = surah;
    current_ayah = ayah;
    const QString chapter = m_search_engine ? m_search_engine->get_chapter_name(surah) : QString();
    verse_label->setText(tr("تدبر الآية %1 من سورة %2").arg(ayah).arg(chapter));
    // Leaving edit mode first drops the unsaved edits of the previous verse; a failure to read
    // the new note then stays visible in the status line.
    clear_status();
    // A box that is already clear sends no signal, so toggle_edit_mode() doesn't run then; that is
    // why the status line is cleared separately above.
    edit_checkbox->setChecked(false);
    load_note();
}

void NotesWidget::load_note()
{
    // The state of the previous verse goes first, so that a failed read leaves an empty editor and
    // no id, rather than another verse's note under this title.
    original_content.clear();
    shown_note_id.reset();
    note_count = 0;
    if (current_surah && current_ayah) {
        try {
            const NoteRecords notes = m_db->get_notes(*current_surah, *current_ayah);
            if (!notes.isEmpty()) {
                original_content = notes.first().content;
                shown_note_id = notes.first().id;
            }
            note_count = notes.size();
        } catch (const std::exception &e) {
            report_store_error(tr("تعذر تحميل الملاحظة"), e);
        }
    }
    show_note_count();
    editor->setPlainText(original_content);
    // Comes after setPlainText(), whose textChanged may have run handle_text_change(): freshly
    // loaded text has nothing to save.
    save_button->setEnabled(false);
}

// Reads the id and the count again after a store, without touching the editor, so the cursor and
// the undo history stay as they are. On a failed read both keep their last values.
void NotesWidget::read_note_count()
{
    if (!current_surah || !current_ayah)
        return;
    try {
        const NoteRecords notes = m_db->get_notes(*current_surah, *current_ayah);
        // An edited note is the newest; an added one too.
        shown_note_id = notes.isEmpty() ? std::nullopt : std::optional<qint64>(notes.first().id);
        note_count = notes.size();
    } catch (const std::exception &e) {
        report_store_error(tr("تعذر تحميل الملاحظة"), e);
    }
    show_note_count();
}

void NotesWidget::show_note_count()
{
    // One note needs no notice, as it is the one shown; from two on, the notice tells that the
    // verse has more.
    notes_notice->setVisible(note_count > 1);
    notes_notice->setText(
        note_count > 1 ? notes_manager_text::several_notes_notice(note_count, verse_notes_key())
                       : QString());
}

void NotesWidget::toggle_edit_mode(int state)
{
    if (state == Qt::Checked) {
        editor->setReadOnly(false);
        show_status(tr("وضع التعديل مفعل"));
        back_button->setEnabled(false);
        return;
    }
    // Locked before the text is put back, so that handle_text_change() doesn't take the restored
    // note for typing.
    editor->setReadOnly(true);
    clear_status();
    back_button->setEnabled(true);
    // The text is replaced only when it differs, since setPlainText() resets the cursor and the
    // undo history. Blanks around the note don't count as a difference.
    if (editor_text().trimmed() != original_content)
        editor->setPlainText(original_content);
    save_button->setEnabled(false);
}

void NotesWidget::enable_editing()
{
    // Setting the box runs toggle_edit_mode(), which unlocks the editor before it gets the focus.
    // If the box was already set, only the focus moves.
    edit_checkbox->setChecked(true);
    editor->setFocus(Qt::ShortcutFocusReason);
}

// Ends editing when the user asks for it with Escape. The question comes only when there is
// unsaved work; Cancel and a failed save both keep the edit mode and the typed text, and
// editing_left is not sent.
void NotesWidget::leave_editing()
{
    if (!is_editing())
        return;
    if (unsaved_work()) {
        const QMessageBox::StandardButton answer = UserPrompt::question(
            this, tr("تعديل لم يُحفظ"), tr("هل تريد حفظ التغييرات قبل إنهاء التعديل؟"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Save) {
            // Stores without the confirmation of save_note(), as the user has just answered Save.
            // After a success original_content is the new text, so clearing the box below leaves
            // it in the editor.
            if (!save_unsaved_work())
                return; // the failure is in the status line, the text still in the editor
        } else if (answer != QMessageBox::Discard) {
            return;
        }
    }
    // Leaving edit mode puts the stored note back when the change was discarded.
    edit_checkbox->setChecked(false);
    emit editing_left();
}

void NotesWidget::handle_text_change()
{
    if (editor->isReadOnly())
        return;
    // Typing a change and then undoing it disables the button again, because the comparison is
    // with the stored text and not with a changed flag.
    save_button->setEnabled(editor_text().trimmed() != original_content);
}

void NotesWidget::save_note()
{
    if (!current_surah || !current_ayah)
        return;
    // Blanks at both ends are not stored. With "abc" stored, an editor holding "  abc " counts as
    // unchanged, and a text of blanks alone becomes empty, which store_note() treats as a
    // deletion.
    const QString content = editor_text().trimmed();
    if (content == original_content) {
        show_status(tr("لا يوجد تغيير!"), status_timeout_ms);
        return;
    }
    // Yes by default: the user asked to save, and Enter confirms it. Deleting keeps No.
    if (UserPrompt::question(this, tr("تأكيد الحفظ"), tr("هل تريد حفظ التغييرات؟"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes) {
        show_status(tr("تم الإلغاء"), status_timeout_ms);
        return;
    }
    store_note(content);
}

// Makes the store match the given text and returns whether that worked. With a shown note, empty
// text deletes it and other text updates it; without one, text adds a note and empty text does
// nothing. A verse must be set, since its numbers are read unchecked; the callers test this first.
bool NotesWidget::store_note(const QString &content)
{
    bool stored_as_new = false;
    try {
        if (shown_note_id && content.isEmpty())
            m_db->delete_note(*shown_note_id);
        else if (shown_note_id)
            m_db->update_note(*shown_note_id, content);
        else if (!content.isEmpty())
            shown_note_id = m_db->add_note(*current_surah, *current_ayah, content);
    } catch (const DbRowGone &) {
        // The row to change no longer exists, so the user decides whether the text becomes a new
        // note; a refusal counts as not stored.
        if (!store_as_new_note(content))
            return false;
        stored_as_new = true;
    } catch (const std::exception &e) {
        // The store is unchanged and the editor keeps what was typed, so saving can be tried
        // again.
        report_store_error(tr("تعذر حفظ الملاحظة"), e);
        return false;
    }
    // Moved forward only after the store succeeded. On the failure paths above it keeps the old
    // text, so the edit still counts as unsaved and can be tried again.
    original_content = content;
    save_button->setEnabled(false);
    // Must run before note_changed is sent, which takes its last argument from note_count.
    read_note_count();
    if (stored_as_new)
        show_status(tr("حُفظ النص ملاحظة جديدة للآية"), status_timeout_ms);
    else if (!content.isEmpty())
        show_status(tr("تم الحفظ!"), status_timeout_ms);
    emit note_changed(*current_surah, *current_ayah, note_count > 0);
    return true;
}

// Returns true only when the text was stored anew. The new id then becomes the shown one, so the
// next save updates this note instead of adding another.
bool NotesWidget::store_as_new_note(const QString &content)
{
    // Removed since the panel read it (a restore, an import, another program): nothing was
    // stored, and the text stays in the editor unless it is stored anew.
    if (UserPrompt::question(this, tr("الملاحظة غير موجودة"),
                             tr("لم تعد هذه الملاحظة محفوظة، فلم تُحفظ التغييرات.")
                                 + QStringLiteral("\n\n")
                                 + tr("هل تريد حفظ النص ملاحظة جديدة للآية؟"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes) {
        show_status(tr("لم تُحفظ الملاحظة - النص باقٍ في المحرر"));
        return false;
    }
    try {
        shown_note_id = m_db->add_note(*current_surah, *current_ayah, content);
    } catch (const std::exception &e) {
        report_store_error(tr("تعذر حفظ الملاحظة"), e);
        return false;
    }
    return true;
}

// The one test for unsaved work, shared by leaving, saving and recovery. A result also guarantees
// that a verse is set, which lets the callers read its numbers.
std::optional<UnsavedWork> NotesWidget::unsaved_work() const
{
    if (!is_editing() || !current_surah || !current_ayah
        || editor_text().trimmed() == original_content)
        return std::nullopt;
    // For surah 2, ayah 255 the item reads "note on 2:255".
    return UnsavedWork{QStringLiteral("notes panel"),
                       {QStringLiteral("note on %1:%2").arg(*current_surah).arg(*current_ayah)}};
}

bool NotesWidget::save_unsaved_work()
{
    // True also when there was nothing to save, so false means that the text is still only in the
    // editor.
    return !unsaved_work() || store_note(editor_text().trimmed());
}

void NotesWidget::discard_unsaved_work()
{
    // Leaving edit mode puts the stored note back.
    edit_checkbox->setChecked(false);
}

QVector<RecoveredWork> NotesWidget::recovery_work() const
{
    const std::optional<UnsavedWork> work = unsaved_work();
    if (!work)
        return {};
    // Takes the editor text untrimmed, unlike a save, so that recovery brings back exactly what
    // was typed. The surah and ayah stored with it are what restore_recovered_work() compares; for
    // surah 2, ayah 255 the key is "2-255".
    return {RecoveredWork{
        QStringLiteral("notes_panel"),
        QStringLiteral("%1-%2").arg(*current_surah).arg(*current_ayah),
        unsaved_work_text({*work}),
        editor_text(),
        {{QStringLiteral("surah"), *current_surah}, {QStringLiteral("ayah"), *current_ayah}},
        {},
        {}}};
}

bool NotesWidget::restore_recovered_work(const RecoveredWork &work)
{
    // The window shows the verse first; a panel on another verse takes nothing.
    if (current_surah != work.data.value(QStringLiteral("surah")).toInt()
        || current_ayah != work.data.value(QStringLiteral("ayah")).toInt())
        return false;
    // Editing is enabled before the text is set: handle_text_change() then sees an editable field
    // and enables the save button. original_content stays the stored note, so the recovered text
    // counts as unsaved and can still be discarded.
    enable_editing();
    editor->setPlainText(work.text);
    return true;
}

// Deletes the shown note after a confirmation, then shows what the verse has left. Any unsaved
// edit of the note goes with it.
void NotesWidget::delete_note()
{
    if (!current_surah || !current_ayah || !shown_note_id)
        return;
    if (UserPrompt::question(this, tr("تأكيد الحذف"), tr("هل أنت متأكد من حذف هذا التسجيل؟"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    bool deleted = false;
    try {
        deleted = m_db->delete_note(*shown_note_id);
    } catch (const std::exception &e) {
        report_store_error(tr("تعذر حذف الملاحظة"), e);
        // Left before anything in the panel changes, so the note, its id and a running edit stay
        // after a failure.
        return;
    }
    // The verse's other notes stay; the newest of them is shown next.
    edit_checkbox->setChecked(false);
    // Runs also when nothing was deleted: the note was already gone, and the panel must stop
    // showing it.
    load_note();
    // The message comes after the check box is cleared, because leaving edit mode empties the
    // status line.
    show_status(deleted ? tr("تم حذف التسجيل") : tr("لم تعد هذه الملاحظة محفوظة، فلم يُحذف شيء"),
                status_timeout_ms);
    // With two notes, deleting one sends true, as the verse still has a note; deleting the only
    // one sends false.
    emit note_changed(*current_surah, *current_ayah, note_count > 0);
}

void NotesWidget::increase_font_size()
{
    change_font_size(+1);
}

void NotesWidget::decrease_font_size()
{
    change_font_size(-1);
}

void NotesWidget::change_font_size(int step)
{
    const int size = font_size + step;
    // A step past either limit changes nothing and writes no setting.
    if (size < min_font_size || size > max_font_size)
        return;
    font_size = size;
    apply_font_size();
    AppSettings().set(kFontSizeKey, font_size);
}

void NotesWidget::apply_font_size()
{
    QFont font = editor->font();
    // Only the size is replaced; the family and the other attributes of the editor's font stay.
    font.setPointSize(font_size);
    editor->setFont(font);
}

void NotesWidget::show_status(const QString &text, int timeout_ms)
{
    // An earlier message's timer must not run on, or it would wipe this text too soon.
    m_status_timer->stop();
    status_label->setText(text);
    // With no positive timeout the text stays until another message replaces it or clear_status()
    // runs.
    if (timeout_ms > 0)
        m_status_timer->start(timeout_ms);
}

void NotesWidget::clear_status()
{
    m_status_timer->stop();
    status_label->clear();
}

// The log gets the raw error text, while the status line gets the detail from
// store_error_detail(), which is handed an Arabic text for a full disk.
void NotesWidget::report_store_error(const QString &what, const std::exception &error)
{
    qWarning().noquote() << what << error.what();
    show_status(what + QStringLiteral(": ") + store_error_detail(error, disk_full_text_arabic()));
}
