// The help windows: the user guide and the shortcut table.
#include "views/user_data_commands.h"

#include "controllers/app_services.h"
#include "utils/theme.h"
#include "views/dialogs/help/compact_help_dialog.h"
#include "views/dialogs/help/help_dialog.h"
#include "views/user_data_host.h"

#include <exception>

void UserDataCommands::show_help_dialog()
{
    try {
        // The dialog gets a function instead of a bool, so the theme is looked up whenever the
        // function is called, not fixed at creation. The lambda reads m_services through this
        // object.
        if (!help_dialog)
            help_dialog = HelpDialog::instance(m_services.dialog_parent,
                                               [this] { return m_services.theme->dark(); });
        // The same key opens the guide and puts it away again.
        if (help_dialog->isVisible()) {
            help_dialog->hide();
            return;
        }
        help_dialog->show();
        help_dialog->raise();
        help_dialog->activateWindow();
    } catch (const std::exception &e) {
        // An exception from creating or showing the guide ends here as an error in the status line
        // and does not reach the caller.
        m_services.status_line->show_message(
            tr("Help unavailable: %1").arg(QString::fromLocal8Bit(e.what())), 3000,
            MessageKind::Error);
    }
}

// Unlike show_help_dialog(), a second call does not hide the window but brings it to the front.
void UserDataCommands::show_compact_help()
{
    if (!compact_help_dialog)
        compact_help_dialog = new CompactHelpDialog(m_services.dialog_parent);
    compact_help_dialog->show();
    compact_help_dialog->raise();
    compact_help_dialog->activateWindow();
}
