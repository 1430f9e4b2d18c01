// Restoring an automatic backup, and the refreshes after it.
#include "views/user_data_commands.h"

#include "controllers/app_services.h"
#include "models/database/db_manager.h"
#include "views/dialogs/backups/backup_restore_dialog.h"
#include "views/dialogs/bookmarks/bookmark_dialog.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/dialogs/transfer/data_transfer_dialog.h"
#include "views/user_data_host.h"

#include <QDebug>
#include <QFileInfo>

void UserDataCommands::show_backup_restore()
{
    try {
        // A new dialog each time, so the list is read when it opens.
        BackupRestoreDialog dialog(QFileInfo(m_services.store->db_path()).absolutePath(),
                                   m_services.dialog_parent);
        dialog.before_restore = [this] { return settle_unsaved_work_before_restore(); };
        connect(&dialog, &BackupRestoreDialog::restored, this,
                &UserDataCommands::reload_after_restore);
        dialog.exec();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error in show_backup_restore:" << e.what();
        m_services.status_line->show_message(tr("Error showing the automatic backups"), 3000,
                                             MessageKind::Error);
    }
}

void UserDataCommands::reload_after_restore()
{
    // Everything may differ now: each open dialog reads what it shows again, as after an
    // import, and the list is drawn again with the new pinned rows and note marks.
    try {
        m_host.reload_pinned_verses();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error reading the pinned verses:" << e.what();
        m_services.status_line->show_message(tr("Error reading the pinned verses"), 3000,
                                             MessageKind::Error);
    }
    DataTransferDialog::reload_shown_note(m_host.verse_detail_view());
    if (course_dialog)
        course_dialog->reload_after_restore();
    if (notes_dialog)
        notes_dialog->load_notes();
    if (bookmark_dialog)
        bookmark_dialog->load_bookmarks();
    if (pinned_dialog)
        pinned_dialog->load_groups();
    if (word_dictionary_dialog)
        word_dictionary_dialog->load_words();
}
