// Closing the program with unsaved work: one question for all of it, before anything closes.
#include "views/user_data_commands.h"

#include "views/detail_view.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/unsaved_work_holder.h"
#include "views/user_data_host.h"
#include "views/user_prompt.h"
#include "views/widgets/notes_widget.h"

#include <QDebug>

#include <exception>

// Before the program closes, every existing window that can hold edits is gathered into one list,
// asked for its unsaved work, and covered by a single question. The answer decides whether that
// work is saved, dropped or kept with the program still open. Windows that were never created are
// left out, since building one here would serve no purpose.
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
    // The notes panel is reached through the detail view, so both pointers are checked before it
    // joins the list.
    if (DetailView *detail = m_host.verse_detail_view(); detail && detail->notes_widget)
        holders << detail->notes_widget;
    return holders;
}

// True lets the closing go on. False comes from a cancelled question, a failed save or a standard
// exception.
bool UserDataCommands::settle_unsaved_work_before_quit()
{
    // Nothing may escape the close event this runs in: a failure keeps the program open.
    try {
        const QVector<UnsavedWorkHolder *> holders = unsaved_work_holders();
        QVector<UnsavedWork> work;
        // Only the holders that reported work, so that saving skips the others; the discard loop
        // further down still goes over all of them.
        QVector<UnsavedWorkHolder *> unsaved;
        for (UnsavedWorkHolder *holder : holders) {
            if (const std::optional<UnsavedWork> item = holder->unsaved_work()) {
                work << *item;
                unsaved << holder;
            }
        }
        if (!work.isEmpty()) {
            const QMessageBox::StandardButton answer = UserPrompt::question(
                m_host.dialog_parent(), tr("Unsaved Work"),
                tr("Not saved yet: %1.").arg(unsaved_work_text(work)) + QStringLiteral("\n\n")
                    + tr("Save all before quitting?"),
                QMessageBox::SaveAll | QMessageBox::Discard | QMessageBox::Cancel,
                QMessageBox::SaveAll);
            // Cancel leaves before any holder has saved or dropped anything. Discard matches
            // neither branch and falls through to the discard loop.
            if (answer == QMessageBox::Cancel)
                return false;
            if (answer == QMessageBox::SaveAll) {
                bool all_saved = true;
                // The save call stands left of && so that it runs even after an earlier failure.
                // With results false then true, the second holder is still saved and all_saved
                // stays false; with the operands swapped, it would be skipped.
                for (UnsavedWorkHolder *holder : qAsConst(unsaved))
                    all_saved = holder->save_unsaved_work() && all_saved;
                if (!all_saved) {
                    UserPrompt::warning(m_host.dialog_parent(), tr("Unsaved Work"),
                                        tr("Not everything could be saved, so the program stays "
                                           "open. What could not be saved is still on screen."));
                    // Returning ahead of the discard loop is what keeps the work that failed to
                    // save.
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
