// Closing the program (or replacing the store) with unsaved work: one question for all of it,
// before anything closes; and an end that cannot ask, which keeps the work for the next start.
#include "views/user_data_commands.h"

#include "controllers/app_services.h"
#include "views/detail_view.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/unsaved_work_holder.h"
#include "views/user_data_host.h"
#include "views/user_prompt.h"
#include "views/widgets/notes_widget.h"

#include "models/courses/note_recovery.h"
#include "models/database/db_manager.h"
#include "models/unsaved_recovery.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

// Collects the holders that exist at this moment; a dialog that was never opened is skipped, while
// a hidden one still counts because only its pointer is tested. The order matters: the question
// lists the work, and the saves run, in this sequence. The pointers are borrowed, so callers build
// the list anew instead of keeping it.
QVector<UnsavedWorkHolder *> UserDataCommands::unsaved_work_holders() const
{
    QVector<UnsavedWorkHolder *> holders;
    if (course_dialog)
        holders << course_dialog.data();
    if (pinned_dialog)
        holders << pinned_dialog.data();
    if (word_dictionary_dialog)
        holders << word_dictionary_dialog.data();
    if (notes_dialog)
        holders << notes_dialog.data();
    // Both the view and its notes panel may be null, and each is tested before the panel is added.
    if (DetailView *detail = m_host.verse_detail_view(); detail && detail->notes_widget)
        holders << detail->notes_widget;
    holders << m_other_holders;
    return holders;
}

bool UserDataCommands::settle_unsaved_work_before_quit()
{
    return settle_unsaved_work(tr("Save all before quitting?"),
                               tr("Not everything could be saved, so the program stays "
                                  "open. What could not be saved is still on screen."));
}

bool UserDataCommands::settle_unsaved_work_before_restore()
{
    return settle_unsaved_work(tr("Save all before restoring?"),
                               tr("Not everything could be saved, so the backup was not "
                                  "restored. What could not be saved is still on screen."));
}

// True tells the caller to go on with the quit or restore. False means that the user cancelled, a
// save failed or an exception was caught. With no unsaved work no question is asked.
bool UserDataCommands::settle_unsaved_work(const QString &question, const QString &failure)
{
    // Nothing may escape the close event this runs in: a failure keeps the program open.
    try {
        const QVector<UnsavedWorkHolder *> holders = unsaved_work_holders();
        QVector<UnsavedWork> work;
        // Runs parallel to work but keeps the holders, so that Save All goes only to those that
        // reported something; the final discard goes to the full list.
        QVector<UnsavedWorkHolder *> unsaved;
        for (UnsavedWorkHolder *holder : holders) {
            if (const std::optional<UnsavedWork> item = holder->unsaved_work()) {
                work << *item;
                unsaved << holder;
            }
        }
        if (!work.isEmpty()) {
            const QMessageBox::StandardButton answer = UserPrompt::question(
                m_services.dialog_parent, tr("Unsaved Work"),
                tr("Not saved yet: %1.").arg(unsaved_work_text(work)) + QStringLiteral("\n\n")
                    + question,
                QMessageBox::SaveAll | QMessageBox::Discard | QMessageBox::Cancel,
                QMessageBox::SaveAll);
            // Returns before the discard loop, so a cancel leaves every holder as it was.
            if (answer == QMessageBox::Cancel)
                return false;
            if (answer == QMessageBox::SaveAll) {
                bool all_saved = true;
                // The save stands left of && so that it runs even after a failure. If the first of
                // three holders fails, all_saved is false, yet the other two are still saved; with
                // the operands swapped they would be skipped.
                for (UnsavedWorkHolder *holder : qAsConst(unsaved))
                    all_saved = holder->save_unsaved_work() && all_saved;
                if (!all_saved) {
                    UserPrompt::warning(m_services.dialog_parent, tr("Unsaved Work"), failure);
                    // Also leaves before the discard loop, which keeps the unsaved text on screen
                    // as the warning says.
                    return false;
                }
            }
        }
        // Whatever is left (an edit mode without changes, or the discarded work) is dropped
        // now, so that no window asks again while the program closes.
        for (UnsavedWorkHolder *holder : holders)
            holder->discard_unsaved_work();
        return true;
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error while closing:" << error.what();
        return false;
    }
}

QString UserDataCommands::recovery_folder() const
{
    // Derived from the path of the database file, so the recovery folder follows the store that is
    // in use.
    return recovery_folder_of(QFileInfo(m_services.store->db_path()).absolutePath());
}

// Asks nothing: each holder's work is written to recovery files, which offer_recovered_work()
// reads back. The result counts the files written, not the holders, and work that went into the
// store instead is not counted.
int UserDataCommands::keep_unsaved_work_for_recovery()
{
    int kept = 0;
    const QString folder = recovery_folder();
    // Taken once before the loop, so that all items of one run carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    for (UnsavedWorkHolder *holder : unsaved_work_holders()) {
        // The try block is inside the loop, so an exception from one holder is logged and the next
        // holders still get their turn.
        try {
            bool written = true;
            for (const RecoveredWork &work : holder->recovery_work()) {
                if (const std::optional<QString> error = write_recovered_work(folder, work, now)) {
                    qCritical().noquote()
                        << "Cannot keep unsaved work in" << folder << ":" << *error;
                    written = false;
                } else {
                    ++kept;
                }
            }
            // One failed item is enough to try the store. With two items of which the second
            // fails, kept grows by 1 and the holder is then asked to save its work the normal way.
            if (!written && holder->save_unsaved_work())
                qWarning().noquote() << "Unsaved work was saved to the store instead";
            holder->discard_unsaved_work();
        } catch (const std::exception &error) {
            qCritical().noquote() << "Error keeping unsaved work:" << error.what();
        }
    }
    return kept;
}

// Opens the window a recovered item belongs to and returns the holder that can take it. Null means
// there is none, and the caller then keeps the recovery file.
UnsavedWorkHolder *UserDataCommands::open_holder_for(const RecoveredWork &work)
{
    if (work.kind == QStringLiteral("notes_panel")) {
        DetailView *detail = m_host.verse_detail_view();
        // The verse has to be shown first, so that the notes panel is on the verse the text
        // belongs to. A missing surah or ayah reads as 0.
        if (!detail
            || !m_host.show_verse_detail(work.data.value(QStringLiteral("surah")).toInt(),
                                         work.data.value(QStringLiteral("ayah")).toInt()))
            return nullptr;
        return detail->notes_widget;
    }
    if (work.kind == QStringLiteral("course")) {
        show_course_manager();
        // Read only after the show call, since that call may be what creates the dialog.
        return course_dialog.data();
    }
    if (work.kind == QStringLiteral("dictionary")) {
        show_word_dictionary();
        return word_dictionary_dialog.data();
    }
    if (work.kind == QStringLiteral("notes_manager")) {
        show_notes_manager();
        return notes_dialog.data();
    }
    if (work.kind == QStringLiteral("pinned")) {
        show_pinned_dialog();
        return pinned_dialog.data();
    }
    return nullptr;
}

// Asks about each kept item in turn. A recovery file is removed only after Discard or after a
// holder has taken the work back; on every other path it stays for a later start.
void UserDataCommands::offer_recovered_work()
{
    try {
        for (const RecoveredWork &work : read_recovered_work(recovery_folder())) {
            // A box is no place for a whole book: the start of the text says what it is.
            constexpr int shown = 1500;
            QString text
                = tr("This was not saved when Nurvelo last ended (kept at %1):").arg(work.saved_at)
                + QStringLiteral("\n\n") + work.label + QLatin1Char('.');
            if (!work.text.isEmpty()) {
                text += QStringLiteral("\n\n") + work.text.left(shown);
                // The mark appears only when something was cut: a text of 1500 characters is shown
                // whole, one of 1501 loses its last character and gets the mark.
                if (work.text.size() > shown)
                    text += QStringLiteral(" …");
            }
            text += QStringLiteral("\n\n")
                + tr("Restore puts it back on screen for you to save; Discard deletes it.");
            const QMessageBox::StandardButton answer = UserPrompt::question_labelled(
                m_services.dialog_parent, tr("Recovered Work"), text,
                QMessageBox::Yes | QMessageBox::Discard, QMessageBox::Yes,
                {{QMessageBox::Yes, tr("Restore")}});
            if (answer == QMessageBox::Discard) {
                QFile::remove(work.path);
                // The course note's own auto-save holds an older text of the same edit.
                if (const QString note = work.data.value(QStringLiteral("note_file")).toString();
                    !note.isEmpty())
                    QFile::remove(note);
                continue;
            }
            // Neither Restore nor Discard was chosen, so the file stays. In test mode an empty
            // answer queue leads here: UserPrompt::question() gives No because Cancel is not among
            // the buttons.
            if (answer != QMessageBox::Yes)
                continue;
            UnsavedWorkHolder *holder = open_holder_for(work);
            if (holder && holder->restore_recovered_work(work)) {
                // Deleted only once restore_recovered_work() has returned true; a refusal falls
                // through to the warning with the file still in place.
                QFile::remove(work.path);
                continue;
            }
            UserPrompt::warning(m_services.dialog_parent, tr("Recovered Work"),
                                tr("This could not be put back on screen: %1. It is kept in "
                                   "%2 and offered again at the next start.")
                                    .arg(work.label, QDir::toNativeSeparators(work.path)));
        }
    } catch (const std::exception &error) {
        // The try block surrounds the whole loop, so an exception also ends the offers for the
        // remaining items; their files are not touched.
        qWarning().noquote() << "Error offering recovered work:" << error.what();
    }
}
