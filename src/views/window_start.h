#pragma once

#include "views/dialogs/backups/damaged_store_dialog.h"
#include "views/main_window.h"

#include <functional>
#include <memory>

// Builds the main window for the program's start. A store that fails its check opens the
// damaged-store dialog, and the window is built again after a backup was restored or the
// damaged file set aside (a backup that a restore refuses is reported, and the dialog asks
// again without it); any other failure is shown in a message box, since a program started
// from the desktop has no terminal to print to.
class WindowStart
{
public:
    using Ask = std::function<DamagedStoreDialog::Choice(
        const QString &store_path, const QString &problem,
        const std::optional<StoreBackupInfo> &newest)>;

    // Nothing when the program should end (the user chose to quit, or it cannot start).
    static std::unique_ptr<MainWindow> open(const MainWindow::Setup &setup);
    // The same with the question answered by `ask` (tests).
    static std::unique_ptr<MainWindow> open(const MainWindow::Setup &setup, const Ask &ask);

    // Shows the damaged-store dialog, modal, in the saved theme.
    static DamagedStoreDialog::Choice ask_with_dialog(const QString &store_path,
                                                      const QString &problem,
                                                      const std::optional<StoreBackupInfo> &newest);
};
