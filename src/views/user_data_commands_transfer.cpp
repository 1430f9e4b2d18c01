// The data transfer command: the dialog, and the refreshes after its imports.
#include "views/user_data_commands.h"

#include "controllers/app_services.h"
#include "views/dialogs/bookmarks/bookmark_dialog.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/dialogs/pinned/pinned_verses_dialog.h"
#include "views/dialogs/transfer/data_transfer_dialog.h"
#include "views/user_data_host.h"

#include <QDebug>

void UserDataCommands::show_data_transfer()
{
    // A new dialog each time; it lives for this one modal run.
    DataTransferDialog dialog(*m_services.store, *m_services.engine, m_host.verse_detail_view(),
                              m_services.dialog_parent);
    connect(&dialog, &DataTransferDialog::coursesChanged, this, [this] {
        // An import only adds courses: the manager's course and its edits stay.
        if (course_dialog)
            course_dialog->refresh_course_list();
    });
    connect(&dialog, &DataTransferDialog::notesChanged, this, [this] {
        DataTransferDialog::reload_shown_note(m_host.verse_detail_view());
        // A hidden manager reads the notes when it shows again.
        if (notes_dialog && notes_dialog->isVisible())
            notes_dialog->load_notes();
    });
    connect(&dialog, &DataTransferDialog::bookmarksChanged, this, [this] {
        if (bookmark_dialog)
            bookmark_dialog->load_bookmarks();
    });
    connect(&dialog, &DataTransferDialog::pinnedChanged, this, [this] {
        try {
            m_host.reload_pinned_verses();
        } catch (const std::exception &e) {
            qWarning().noquote() << "Error reading the pinned verses:" << e.what();
            m_services.status_line->show_message(tr("Error reading the pinned verses"), 3000,
                                                 MessageKind::Error);
        }
        if (pinned_dialog)
            pinned_dialog->load_groups();
    });
    dialog.exec();
}
