// The help windows: the user guide and the shortcut table.
#include "views/user_data_commands.h"

#include "views/dialogs/help/compact_help_dialog.h"
#include "views/dialogs/help/help_dialog.h"
#include "views/user_data_host.h"

#include <exception>

// Both help windows are created on first use and reused afterwards, but they answer a repeated
// request differently: the guide hides when it is already visible, while the shortcut table only
// comes to the front. A standard exception from the guide becomes a message in the host window
// instead of reaching the caller.
void UserDataCommands::show_help_dialog()
{
    try {
        if (!help_dialog)
            help_dialog = HelpDialog::instance(m_host.dialog_parent(),
                                               [this] { return m_host.dark_theme_on(); });
        // The same key opens the guide and puts it away again.
        if (help_dialog->isVisible()) {
            help_dialog->hide();
            return;
        }
        help_dialog->show();
        help_dialog->raise();
        help_dialog->activateWindow();
    } catch (const std::exception &e) {
        // what() yields plain bytes, so they are decoded with the local encoding before they go
        // into the translated text.
        m_host.show_message(tr("Help unavailable: %1").arg(QString::fromLocal8Bit(e.what())), 3000,
                            QStringLiteral("red"));
    }
}

void UserDataCommands::show_compact_help()
{
    if (!compact_help_dialog)
        compact_help_dialog = new CompactHelpDialog(m_host.dialog_parent());
    compact_help_dialog->show();
    compact_help_dialog->raise();
    compact_help_dialog->activateWindow();
}
