/*
 * Lists the stored notes beside the chosen note and its verse, and lets the reader edit, delete or
 * open them. Each showing runs load_notes(), which reads the records into m_notes and adds rows in
 * slices; selecting a row leads to show_note(), which copies the record into current_note. The
 * edit checkbox is the edit mode itself, and original_content is the text that changes are
 * measured against. Saving goes through store_edited_note(), which writes to the store, moves that
 * baseline and reloads the list. Hiding empties the list but leaves current_note in place.
 */
#include "views/dialogs/notes/notes_manager_dialog.h"

#include "models/database/db_manager.h"
#include "models/database/db_row_gone.h"
#include "models/database/disk_full.h"
#include "models/search_engine.h"
#include "utils/notes_manager_text.h"
#include "utils/theme_colours.h"
#include "views/dialogs/dictionary/definition_highlighter.h"
#include "views/dialogs/dictionary/editor_text.h"
#include "views/background_run.h"
#include "views/deferred_theme.h"
#include "views/user_prompt.h"
#include "views/widgets/plain_text_editor.h"

#include "utils/theme.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>
#include <utility>

namespace {

// The row's index into the notes read by the last load.
constexpr int kNoteIndexRole = Qt::UserRole;

// Builds the sheet in two steps: the colours first, then the font size and those colours together.
// Edit mode differs by its background and a thicker orange border.
QString text_pane_style(bool dark, int point_size, bool editing)
{
    QString colours;
    if (editing) {
        colours = dark ? QStringLiteral("background-color: %1; color: #FFFFFF;"
                                        " border: 2px solid #FFA000;")
                             .arg(theme_colours::dark().editor_editing)
                       : QStringLiteral("background-color: #FFF8E1; color: black;"
                                        " border: 2px solid #FFA000;");
    } else {
        colours = dark ? QStringLiteral("background-color: %1; color: #FFFFFF;"
                                        " border: 1px solid #555555;")
                             .arg(theme_colours::dark().editor)
                       : QStringLiteral("background-color: white; color: black;"
                                        " border: 1px solid #CCCCCC;");
    }
    return QStringLiteral("QPlainTextEdit { font-family: 'Amiri'; font-size: %1pt; %2"
                          " border-radius: 5px; padding: 10px; }")
        .arg(QString::number(point_size), colours);
}

QString list_style()
{
    return QStringLiteral("QListWidget { font-family: 'Amiri'; font-size: 14pt; }"
                          "QListWidget::item { padding: 8px; border-bottom: 1px solid #ddd; }"
                          // Black text needs a light row under it in the dark theme too.
                          "QListWidget::item:selected { color: black;"
                          " background-color: #BBDEFB; }");
}

void align_right(QPlainTextEdit *edit)
{
    // In a right-to-left widget a plain AlignRight is mirrored to the left; AlignAbsolute keeps it
    // on the right. Set as the document's default option, it needs no formatting of single
    // paragraphs.
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    edit->document()->setDefaultTextOption(option);
}

} // namespace

NotesManagerDialog::NotesManagerDialog(DbManager &db, const SearchEngine &corpus,
                                       const Theme *theme, QWidget *parent)
    : QDialog(parent), m_db(db), m_corpus(corpus)
{
    // Without a theme the dialog takes the light look and follows no theme changes.
    is_dark_theme = theme && theme->dark();
    m_row_fill = new QTimer(this);
    // A single shot with no delay: the next slice of rows is added once the event loop has had its
    // turn, and add_note_rows() starts the timer again while notes remain.
    m_row_fill->setSingleShot(true);
    m_row_fill->setInterval(0);
    connect(m_row_fill, &QTimer::timeout, this, &NotesManagerDialog::add_note_rows);
    setWindowTitle(tr("إدارة التسجيلات"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(false);
    resize(1000, 600);

    // In place before the widgets are made, so that it wins over the main window's sheet.
    setStyleSheet(dialog_style(is_dark_theme));
    build_ui();
    connect_widgets();
    // Made after build_ui(), because handle_theme_change() restyles the widgets and the
    // highlighter that are created there.
    if (theme)
        new DeferredTheme(this, theme, [this](bool dark) { handle_theme_change(dark); });
    apply_theme_styles();
    notes_list->setFocus();
}

NotesManagerDialog::~NotesManagerDialog() = default;

void NotesManagerDialog::build_ui()
{
    auto *layout = new QVBoxLayout(this);

    splitter = new QSplitter(Qt::Horizontal, this);
    notes_list = new QListWidget(splitter);
    notes_list->setLayoutDirection(Qt::RightToLeft);
    notes_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // One line per row: measuring a single row keeps a list of thousands of notes quick.
    notes_list->setUniformItemSizes(true);
    splitter->addWidget(notes_list);

    note_splitter = new QSplitter(Qt::Vertical, splitter);
    note_splitter->setChildrenCollapsible(false);
    verse_display = new QPlainTextEdit(note_splitter);
    verse_display->setReadOnly(true);
    verse_display->setLayoutDirection(Qt::RightToLeft);
    verse_display->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    align_right(verse_display);
    note_content = new PlainTextEditor(note_splitter);
    note_content->setReadOnly(true);
    note_content->setLayoutDirection(Qt::RightToLeft);
    align_right(note_content);
    highlighter = new DefinitionHighlighter(note_content->document(), is_dark_theme);
    note_splitter->addWidget(verse_display);
    note_splitter->addWidget(note_content);
    note_splitter->setSizes({120, 480});
    splitter->addWidget(note_splitter);
    // One part for the list and four for the note, 200 + 800 for the dialog's first width of 1000;
    // the splitter scales these to the room it has.
    splitter->setSizes({200, 800});
    layout->addWidget(splitter, 1);

    auto *row = new QHBoxLayout;
    edit_checkbox = new QCheckBox(tr("تمكين التعديل"), this);
    row->addWidget(edit_checkbox);
    row->addStretch();
    save_button = new QPushButton(tr("حفظ"), this);
    save_button->setEnabled(false);
    row->addWidget(save_button);
    show_button = new QPushButton(tr("عرض الآية"), this);
    row->addWidget(show_button);
    delete_button = new QPushButton(tr("حذف"), this);
    delete_button->setEnabled(false);
    row->addWidget(delete_button);
    close_button = new QPushButton(tr("إغلاق"), this);
    row->addWidget(close_button);
    layout->addLayout(row);
}

void NotesManagerDialog::connect_widgets()
{
    connect(notes_list, &QListWidget::itemSelectionChanged, this,
            &NotesManagerDialog::on_note_selected);
    // A double-click on a row opens its verse, as "عرض الآية" does.
    connect(notes_list, &QListWidget::itemDoubleClicked, this, &NotesManagerDialog::show_ayah);
    // The filter sees the list's keys before the list does, which is how eventFilter() can take
    // Enter for itself.
    notes_list->installEventFilter(this);
    connect(note_content, &QPlainTextEdit::textChanged, this,
            &NotesManagerDialog::on_content_changed);
    // Setting the box in code runs toggle_editing() as a click does, so places that only correct
    // its state block its signals first.
    connect(edit_checkbox, &QCheckBox::stateChanged, this, &NotesManagerDialog::toggle_editing);
    connect(save_button, &QPushButton::clicked, this, &NotesManagerDialog::save_note);
    connect(show_button, &QPushButton::clicked, this, &NotesManagerDialog::show_ayah);
    connect(delete_button, &QPushButton::clicked, this, &NotesManagerDialog::delete_note);
    connect(close_button, &QPushButton::clicked, this,
            &NotesManagerDialog::check_unsaved_changes_before_close);
}

// No other flag records the mode. When toggle_editing() runs the box has already changed, so this
// returns the new state there.
bool NotesManagerDialog::is_editing() const
{
    return edit_checkbox->isChecked();
}

QString NotesManagerDialog::note_text() const
{
    return exact_plain_text(note_content->document());
}

// Compares texts instead of keeping a flag, so typing a letter and deleting it again counts as no
// change. It means something only in edit mode: clear_shown_note() empties the editor without
// moving the baseline.
bool NotesManagerDialog::has_unsaved_changes() const
{
    return note_text() != original_content;
}

std::optional<UnsavedWork> NotesManagerDialog::unsaved_work() const
{
    if (!is_editing() || !has_unsaved_changes() || !current_note)
        return std::nullopt;
    QString verse;
    // A note on verse 2:255 is named "note on 2:255"; with either number missing it is plain
    // "note".
    if (current_note->surah && current_note->ayah)
        verse = QStringLiteral(" on %1:%2").arg(*current_note->surah).arg(*current_note->ayah);
    return UnsavedWork{QStringLiteral("notes manager"), {QStringLiteral("note") + verse}};
}

bool NotesManagerDialog::save_unsaved_work()
{
    return !unsaved_work() || save_edited_note() != StoreResult::Failed;
}

// Reports work under the same conditions as unsaved_work(), which is what guarantees that
// current_note is set below. The id stored as "note_id" is the key restore_recovered_work() looks
// up.
QVector<RecoveredWork> NotesManagerDialog::recovery_work() const
{
    const std::optional<UnsavedWork> work = unsaved_work();
    if (!work)
        return {};
    return {RecoveredWork{QStringLiteral("notes_manager"),
                          QString::number(current_note->id),
                          unsaved_work_text({*work}),
                          note_text(),
                          {{QStringLiteral("note_id"), current_note->id}},
                          {},
                          {}}};
}

// Puts a recovered text back into its note as an unsaved edit. It returns false during another
// edit, and when the id is not in m_notes, which is also the case while the dialog is hidden, as
// the list is then empty.
bool NotesManagerDialog::restore_recovered_work(const RecoveredWork &work)
{
    if (is_editing())
        return false;
    const qint64 id = work.data.value(QStringLiteral("note_id")).toVariant().toLongLong();
    const auto found = std::find_if(m_notes.cbegin(), m_notes.cend(),
                                    [id](const NoteRecord &note) { return note.id == id; });
    if (found == m_notes.cend())
        return false;
    const int index = int(found - m_notes.cbegin());
    // A row's position equals the note's index in m_notes, but later slices may not have been
    // added yet. Such a note has no row to select and is shown directly below.
    if (index < m_rows_listed)
        notes_list->setCurrentRow(index);
    if (!current_note || current_note->id != id)
        show_note(*found);
    // Edit mode comes before the text: begin_editing() takes the stored note as the baseline, so
    // the recovered text then counts as a change, and on_content_changed() enables Save only in
    // edit mode.
    edit_checkbox->setChecked(true);
    note_content->setPlainText(work.text);
    return true;
}

void NotesManagerDialog::discard_unsaved_work()
{
    if (!is_editing())
        return;
    if (current_note)
        note_content->setPlainText(current_note->content);
    original_content = note_text();
    {
        // With signals on, clearing the box would run toggle_editing() and its messages. They are
        // blocked, so leave_editing() has to be called by hand.
        const QSignalBlocker blocker(edit_checkbox);
        edit_checkbox->setChecked(false);
    }
    leave_editing();
}

void NotesManagerDialog::show_status_message(const QString &text, int timeout_ms)
{
    // Kept even when the dialog is hidden and no tooltip appears.
    m_last_message = text;
    if (isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, 0)), text, this, QRect(), timeout_ms);
}

void NotesManagerDialog::report_store_error(const QString &what, const std::exception &error)
{
    const QString detail = store_error_detail(error, disk_full_text_arabic());
    qWarning().noquote() << what << error.what();
    UserPrompt::warning(this, tr("خطأ"), what + QLatin1Char('\n') + detail);
}

QString NotesManagerDialog::dialog_style(bool dark)
{
    // The dark window style paints every text white; disabled buttons must still look so.
    return dark ? QStringLiteral("QPushButton:disabled, QCheckBox:disabled { color: #777777; }")
                : QString();
}

void NotesManagerDialog::apply_theme_styles()
{
    setStyleSheet(dialog_style(is_dark_theme));
    notes_list->setStyleSheet(list_style());
    verse_display->setStyleSheet(text_pane_style(is_dark_theme, 16, false));
    set_note_pane_look(false);
}

void NotesManagerDialog::set_note_pane_look(bool editing)
{
    note_content->setStyleSheet(text_pane_style(is_dark_theme, 14, editing));
}

void NotesManagerDialog::handle_theme_change(bool dark)
{
    // Set first, since apply_theme_styles() reads it to build the sheets.
    is_dark_theme = dark;
    apply_theme_styles();
    highlighter->set_dark_theme(dark);
}

void NotesManagerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    load_notes();
    // The reader walks the notes with the arrow keys from the start, and again after coming
    // back from a verse; the buttons are a Tab away.
    notes_list->setFocus();
}

void NotesManagerDialog::hideEvent(QHideEvent *event)
{
    // The list is read again whenever the dialog shows; while hidden it holds nothing, so that
    // a hundred thousand rows cost no memory and no restyling when the theme is switched.
    m_row_fill->stop();
    // Clearing the list drops the selection, so it is noted here for load_notes() to use at the
    // next showing.
    m_selected_when_hidden = !notes_list->selectedItems().isEmpty();
    {
        // Blocked so that emptying the list does not reach on_note_selected(), which would clear
        // the shown note.
        const QSignalBlocker blocker(notes_list);
        notes_list->clear();
    }
    m_notes.clear();
    m_rows_listed = 0;
    QDialog::hideEvent(event);
}

// An empty value stands for the notes of all verses. A call during an edit is ignored, so the list
// does not change under the text being typed. While hidden only the filter and the title change,
// as showEvent() does the loading.
void NotesManagerDialog::set_verse_filter(const std::optional<QPair<int, int>> &verse)
{
    if (is_editing() || verse == verse_filter)
        return;
    verse_filter = verse;
    setWindowTitle(verse ? notes_manager_text::verse_title(m_corpus.get_chapter_name(verse->first),
                                                           verse->second)
                         : tr("إدارة التسجيلات"));
    if (isVisible())
        load_notes();
}

// Reads the notes into a local list, replaces m_notes only once that has succeeded, and rebuilds
// the rows from the start. After a failed read the records held before stay in place and a message
// is shown.
void NotesManagerDialog::load_notes()
{
    // A slice still waiting belongs to the list about to be replaced; add_note_rows() starts the
    // timer again if the new list needs it.
    m_row_fill->stop();
    NoteRecords notes;
    try {
        // A store of 100,000 notes takes a third of a second to read: it is read off the event
        // loop, and its rows go into the list a slice at a time.
        run_in_background(this, tr("جار تحميل التسجيلات…"), [this, &notes] {
            if (!verse_filter) {
                notes = m_db.get_all_notes();
                return;
            }
            notes = m_db.get_notes(verse_filter->first, verse_filter->second);
            // The records asked for by verse get the filter's numbers written in, because the row
            // text, the verse pane and a note stored anew all take them from the record.
            for (NoteRecord &note : notes) {
                note.surah = verse_filter->first;
                note.ayah = verse_filter->second;
            }
        });
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error loading notes:" << e.what();
        show_status_message(tr("تعذر تحميل التسجيلات: %1").arg(QString::fromUtf8(e.what())), 5000);
        return;
    }
    // After a hide the list is empty, so the remembered flag answers. exchange() resets it as it
    // is read, so it counts for one load only.
    const bool had_selection = !notes_list->selectedItems().isEmpty()
        || std::exchange(m_selected_when_hidden, false);
    m_notes = notes;
    m_rows_listed = 0;
    {
        // Clearing and refilling happen without signals, so on_note_selected() does not run on a
        // half-built list; it is called at most once, after the rows are in.
        const QSignalBlocker blocker(notes_list);
        notes_list->clear();
        add_note_rows();
        notes_list->setCurrentItem(nullptr);
    }
    // A list of one note shows it at once: there is nowhere for Down to go. Otherwise clearing
    // a selected row is a change of selection like any other.
    if (m_notes.size() == 1 && !is_editing())
        notes_list->setCurrentRow(0);
    else if (had_selection)
        on_note_selected();
}

// Adds the next kRowsPerTurn rows, starting at m_rows_listed. If that constant were 500, a list of
// 1,200 notes would stand at 500, 1,000 and then 1,200 rows. load_notes() calls it directly for
// the first slice, and the timer brings the rest.
void NotesManagerDialog::add_note_rows()
{
    const QSignalBlocker blocker(notes_list);
    const int end = std::min(m_notes.size(), m_rows_listed + kRowsPerTurn);
    for (int i = m_rows_listed; i < end; ++i) {
        const NoteRecord &note = m_notes.at(i);
        const int surah = note.surah.value_or(0);
        const int ayah = note.ayah.value_or(0);
        auto *item = new QListWidgetItem(
            notes_manager_text::row_text(m_corpus.get_chapter_name(surah), ayah));
        // Ties the row to its record for on_note_selected(). The index holds only for the present
        // m_notes, which is why load_notes() rebuilds rows and records together.
        item->setData(kNoteIndexRole, i);
        item->setTextAlignment(int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter));
        notes_list->addItem(item);
    }
    m_rows_listed = end;
    if (m_rows_listed < m_notes.size())
        m_row_fill->start();
}

// Shows the note of the selected row, or empties the panes when no row is selected. In edit mode
// it keeps the shown note instead; the list is disabled then, but load_notes() still calls this
// after a save made while editing.
void NotesManagerDialog::on_note_selected()
{
    if (is_editing()) {
        show_status_message(tr("الرجاء حفظ أو إلغاء التعديلات قبل تغيير التسجيل"), 3000);
        if (current_note) {
            for (int row = 0; row < notes_list->count(); ++row) {
                QListWidgetItem *item = notes_list->item(row);
                // Notes are matched by id, because a reload may have moved the note to another
                // row.
                if (m_notes.value(item->data(kNoteIndexRole).toInt()).id == current_note->id) {
                    // Current again, but not selected: the shown note stays, no row is chosen.
                    notes_list->selectionModel()->setCurrentIndex(
                        notes_list->model()->index(row, 0), QItemSelectionModel::NoUpdate);
                    break;
                }
            }
        }
        return;
    }
    const QList<QListWidgetItem *> selected = notes_list->selectedItems();
    if (selected.isEmpty()) {
        clear_shown_note();
        return;
    }
    const int index = selected.first()->data(kNoteIndexRole).toInt();
    if (index < 0 || index >= m_notes.size()) {
        clear_shown_note();
        return;
    }
    show_note(m_notes.at(index));
}

void NotesManagerDialog::show_note(const NoteRecord &note)
{
    // A copy and not a pointer into m_notes, so the shown note outlives a reload and the emptying
    // of the list on hide.
    current_note = note;
    const int surah = note.surah.value_or(0);
    const int ayah = note.ayah.value_or(0);
    verse_display->setPlainText(
        notes_manager_text::verse_text(m_corpus.get_verse(surah, ayah, QStringLiteral("uthmani")),
                                       m_corpus.get_chapter_name(surah), ayah));
    // Setting the text emits textChanged, but on_content_changed() ignores it outside edit mode,
    // so merely showing a note does not enable Save.
    note_content->setPlainText(note.content);
    original_content = note.content;
    delete_button->setEnabled(true);
    show_button->setEnabled(true);
    note_content->setReadOnly(true);
    save_button->setEnabled(false);
    // The focus stays where it is: in the list the arrow keys go on walking the notes, and
    // Enter shows the verse.
}

void NotesManagerDialog::clear_shown_note()
{
    current_note.reset();
    verse_display->clear();
    note_content->clear();
    delete_button->setEnabled(false);
    show_button->setEnabled(false);
}

void NotesManagerDialog::on_content_changed()
{
    if (is_editing())
        save_button->setEnabled(true);
}

// Runs after the checkbox has changed. Checking it starts an edit. Clearing it ends the edit,
// after a question if the text differs from the baseline; a cancelled question or a failed store
// puts the check mark back.
void NotesManagerDialog::toggle_editing(int state)
{
    if (state == Qt::Checked) {
        begin_editing();
        return;
    }
    // Empty stands for nothing stored, and decides below whether a message about saving follows.
    StoreResult saved = StoreResult::Empty;
    if (has_unsaved_changes()) {
        const QMessageBox::StandardButton answer = UserPrompt::question(
            this, tr("تغييرات غير محفوظة"),
            tr("هناك تغييرات غير محفوظة. هل تريد حفظها قبل الإغلاق؟"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Cancel) {
            // Without the blocker, checking the box would run begin_editing() again, which would
            // take the edited text as the new baseline, and the unsaved change would no longer be
            // noticed.
            const QSignalBlocker blocker(edit_checkbox);
            edit_checkbox->setChecked(true);
            return;
        }
        if (answer == QMessageBox::Save) {
            // Not save_edited_note(): the box is already cleared, so that method would see no edit
            // in progress and return without storing.
            const StoreResult result = store_edited_note();
            if (result == StoreResult::Failed) {
                // Nothing was stored: the edit goes on with the text as typed.
                const QSignalBlocker blocker(edit_checkbox);
                edit_checkbox->setChecked(true);
                return;
            }
            saved = result;
        }
    }
    leave_editing();
    // When something was saved, the message below replaces this one at once.
    show_status_message(tr("تم تعطيل التعديل"), message_ms);
    if (saved != StoreResult::Empty)
        show_status_message(saved_text(saved), message_ms);
}

QString NotesManagerDialog::saved_text(StoreResult result)
{
    return result == StoreResult::StoredAsNew ? tr("تم حفظ النص تسجيلاً جديداً")
                                              : tr("تم حفظ التغييرات بنجاح");
}

void NotesManagerDialog::begin_editing()
{
    // Editing needs a note to write to, so the box is cleared again, without signals, to keep
    // toggle_editing() from treating this as the end of an edit.
    if (!current_note) {
        {
            const QSignalBlocker blocker(edit_checkbox);
            edit_checkbox->setChecked(false);
        }
        show_status_message(tr("الرجاء اختيار تسجيل أولاً"), message_ms);
        return;
    }
    // Read back from the editor and not taken from the record, so both sides of
    // has_unsaved_changes() are obtained in the same way; whatever the editor itself alters in the
    // text does not count as an edit.
    original_content = note_text();
    // While the edit lasts the reader cannot move to another note, delete this one or leave for
    // its verse. These controls come back in leave_editing().
    notes_list->setEnabled(false);
    delete_button->setEnabled(false);
    show_button->setEnabled(false);
    close_button->setEnabled(false);
    note_content->setReadOnly(false);
    set_note_pane_look(true);
    note_content->setFocus();
    show_status_message(tr("تم تمكين التعديل"), message_ms);
}

// Undoes the locks of begin_editing() but leaves the checkbox alone, so the caller sees to it that
// the box is already cleared.
void NotesManagerDialog::leave_editing()
{
    notes_list->setEnabled(true);
    delete_button->setEnabled(true);
    show_button->setEnabled(true);
    close_button->setEnabled(true);
    note_content->setReadOnly(true);
    set_note_pane_look(false);
    save_button->setEnabled(false);
}

// Writes the editor's text to the store. Empty means there was no note or only blank text, Stored
// that the note was updated, StoredAsNew that it was added again under a new id, and Failed that
// nothing was written. It does not leave edit mode; that is up to the callers.
NotesManagerDialog::StoreResult NotesManagerDialog::store_edited_note()
{
    if (!current_note)
        return StoreResult::Empty;
    const QString text = note_text();
    // The store gets the trimmed text while the baseline keeps the text as typed: "  abc " is
    // stored as "abc", and the editor, still holding "  abc ", counts as unchanged.
    const QString content = text.trimmed();
    if (content.isEmpty())
        return StoreResult::Empty;
    StoreResult result = StoreResult::Stored;
    try {
        m_db.update_note(current_note->id, content);
    } catch (const DbRowGone &) {
        // The note's row is gone, which is no failure of the store itself, so the reader is
        // offered a new note before anything is reported as an error.
        result = store_as_new_note(content);
        if (result == StoreResult::Failed)
            return result;
    } catch (const std::exception &e) {
        report_store_error(tr("تعذر حفظ التسجيل"), e);
        return StoreResult::Failed;
    }
    original_content = text;
    // Must come before load_notes(): outside edit mode the reload can end in clear_shown_note(),
    // which resets current_note.
    current_note->content = content;
    load_notes();
    return result;
}

NotesManagerDialog::StoreResult NotesManagerDialog::store_as_new_note(const QString &content)
{
    // The note was removed since it was listed (a restore, an import, another program): nothing
    // was stored. The text stays in the editor, in edit mode, unless it is stored anew.
    if (UserPrompt::question(this, tr("التسجيل غير موجود"),
                             tr("لم يعد هذا التسجيل محفوظاً، فلم تُحفظ التغييرات.")
                                 + QStringLiteral("\n\n")
                                 + tr("هل تريد حفظ النص تسجيلاً جديداً للآية نفسها؟"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes) {
        show_status_message(tr("لم تُحفظ التغييرات - النص باقٍ في المحرر"), message_ms);
        // Declining counts as Failed and not as Empty, so that callers keep the edit open and
        // closeEvent() keeps the window, with the text still in the editor.
        return StoreResult::Failed;
    }
    try {
        // The shown note takes over the new id, so a later save updates the new record instead of
        // looking for the lost one.
        current_note->id = m_db.add_note(current_note->surah.value_or(0),
                                         current_note->ayah.value_or(0), content);
    } catch (const std::exception &e) {
        report_store_error(tr("تعذر حفظ التسجيل"), e);
        return StoreResult::Failed;
    }
    return StoreResult::StoredAsNew;
}

void NotesManagerDialog::save_note()
{
    save_edited_note();
}

// Saves during an edit and, on success, leaves edit mode. After Empty or Failed the edit stays
// open as it was. The Save button, Ctrl+S, closing and save_unsaved_work() all come through here.
NotesManagerDialog::StoreResult NotesManagerDialog::save_edited_note()
{
    if (!current_note || !is_editing())
        return StoreResult::Empty;
    const StoreResult result = store_edited_note();
    if (result == StoreResult::Empty || result == StoreResult::Failed)
        return result;
    save_button->setEnabled(false);
    // Nothing counts as changed now, so leaving edit mode asks nothing.
    if (edit_checkbox->isChecked())
        edit_checkbox->setChecked(false);
    highlighter->rehighlight();
    // Shown last on purpose: clearing the box has just put up the message that editing is off, and
    // this one replaces it.
    show_status_message(saved_text(result), message_ms);
    return result;
}

void NotesManagerDialog::delete_note()
{
    if (!current_note || is_editing())
        return;
    // No is the default button, so pressing Enter by habit does not delete the note.
    if (UserPrompt::question(this, tr("تأكيد الحذف"), tr("هل أنت متأكد من حذف هذا التسجيل؟"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes) {
        return;
    }
    bool deleted = false;
    try {
        // False means that no such note was there any more, which gets its own message below; a
        // failure of the store arrives as an exception.
        deleted = m_db.delete_note(current_note->id);
    } catch (const std::exception &e) {
        report_store_error(tr("تعذر حذف التسجيل"), e);
        return;
    }
    load_notes();
    clear_shown_note();
    show_status_message(deleted ? tr("تم حذف التسجيل بنجاح")
                                : tr("لم يعد هذا التسجيل محفوظاً، فلم يُحذف شيء"),
                        message_ms);
}

void NotesManagerDialog::show_ayah()
{
    if (!current_note || is_editing())
        return;
    // A missing number is sent as 0. The signal goes out before hide(), so directly connected
    // receivers run while the dialog is still showing.
    emit show_ayah_requested(current_note->surah.value_or(0), current_note->ayah.value_or(0));
    hide();
}

// The question itself is asked in closeEvent(), so closing by the button, by Escape and by the
// window frame behave alike.
void NotesManagerDialog::check_unsaved_changes_before_close()
{
    close();
}

// QDialog's own reject() hides the dialog without a close event, which would skip closeEvent() and
// its question.
void NotesManagerDialog::reject()
{
    // Escape goes through the question about unsaved changes, as the close button does.
    close();
}

// Names the command a key stands for, or gives an empty string when the key should go its normal
// way. keyPressEvent() asks with the dialog itself and eventFilter() with the list, so Enter means
// "show_ayah" only when it is pressed in the list.
QString NotesManagerDialog::key_command(QObject *watched, const QKeyEvent &key) const
{
    switch (key.key()) {
    case Qt::Key_S:
        // As in the word dictionary: Tab stays in the note editor, so saving needs a key.
        return key.modifiers().testFlag(Qt::ControlModifier) ? QStringLiteral("save_note")
                                                             : QString();
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a row opens its verse, as "عرض الآية" does, and presses no other button.
        return watched == notes_list ? QStringLiteral("show_ayah") : QString();
    case Qt::Key_Escape:
        // Matches the plain key only: Shift+Escape, for example, gives no command.
        return key.matches(QKeySequence::Cancel) ? QStringLiteral("close") : QString();
    default:
        return {};
    }
}

void NotesManagerDialog::keyPressEvent(QKeyEvent *event)
{
    const QString command = key_command(this, *event);
    if (command == u"save_note") {
        if (is_editing())
            save_note();
        // Ctrl+S ends here outside edit mode too, where it does nothing.
        return;
    }
    if (command == u"close") {
        // Through the question about unsaved changes, as the close button does.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool NotesManagerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == notes_list && event->type() == QEvent::KeyPress
        && key_command(watched, *static_cast<QKeyEvent *>(event)) == u"show_ayah") {
        show_ayah();
        // Returning true stops the key here, so neither the list nor the dialog's default button
        // acts on it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Every close request ends here. With changes pending the reader chooses: Cancel keeps the window
// open, and so does a Save that fails, since the typed text would otherwise go out of sight
// without having been stored.
void NotesManagerDialog::closeEvent(QCloseEvent *event)
{
    if (is_editing() && has_unsaved_changes()) {
        const QMessageBox::StandardButton answer = UserPrompt::question(
            this, tr("تغييرات غير محفوظة"),
            tr("هناك تغييرات غير محفوظة. هل تريد حفظها قبل الإغلاق؟"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // The order of the tests matters: saving is part of the condition and runs only when the
        // answer was Save.
        if (answer == QMessageBox::Cancel
            || (answer == QMessageBox::Save && save_edited_note() == StoreResult::Failed)) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
