/*
 * Builds the main window in a loop that ends with a window or with null. When construction reports
 * a damaged store, an inner loop asks what to do until a backup is restored, the store is set
 * aside or the user quits; construction is then tried once more. Two locals carry the state:
 * `recovered` limits this to one recovery, and `refused` keeps failed backups from being offered
 * again.
 */
#include "views/window_start.h"

#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "utils/settings.h"
#include "views/user_prompt.h"

#include <QCoreApplication>
#include <QDebug>

#include <exception>

namespace {

// These are free functions without a QObject class to supply a translation context, so it is named
// here; changing the string would detach the existing translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("WindowStart", text);
}

void cannot_start(const QString &reason)
{
    // The reason goes to the log as well as the box, which has no parent because no window exists
    // yet.
    qCritical().noquote() << "Nurvelo cannot start:" << reason;
    UserPrompt::critical(nullptr, tr("Nurvelo cannot start"), reason);
}

// The newest backup that can be restored, past those a restore has just refused.
std::optional<StoreBackupInfo> newest_readable(const StoreBackups &backups,
                                               const QStringList &refused)
{
    for (const StoreBackupInfo &info : backups.list()) {
        // The first match wins, so the result is the newest only while list() returns newest
        // first. With A unreadable and B refused out of A, B, C, this gives C.
        if (info.error.isEmpty() && !refused.contains(info.path))
            return info;
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<MainWindow> WindowStart::open(const MainWindow::Setup &setup)
{
    return open(setup, &WindowStart::ask_with_dialog);
}

std::unique_ptr<MainWindow> WindowStart::open(const MainWindow::Setup &setup, const Ask &ask)
{
    // Set after one successful recovery; a second damage error then ends the start instead of
    // asking again.
    bool recovered = false;
    // Backups a restore refused: the question is asked again without them.
    QStringList refused;
    for (;;) {
        try {
            return std::make_unique<MainWindow>(setup);
        } catch (const DbError &e) {
            // A store that is still damaged after the recovery is not asked about twice.
            if (!e.damaged() || recovered) {
                cannot_start(e.message());
                return nullptr;
            }
            qWarning().noquote() << "Nurvelo: the data file is damaged:" << e.message();
            const QString problem = e.message();
            // Errors from the recovery itself, such as failing to set the store aside, end the
            // start through the handler below; only a DbError from restore() leads back to the
            // question.
            try {
                StoreBackups backups(setup.data_folder.value_or(DbManager::default_folder()));
                for (;;) {
                    // Looked up anew on each round, since `refused` may have grown; it is empty
                    // once no usable backup remains.
                    const std::optional<StoreBackupInfo> newest = newest_readable(backups, refused);
                    const DamagedStoreDialog::Choice choice
                        = ask(backups.store_path(), problem, newest);
                    // A restore chosen with no backup on offer counts as quitting. Past the
                    // NewStore branch, `newest` is therefore sure to hold a value when it is
                    // dereferenced.
                    if (choice == DamagedStoreDialog::Choice::Quit
                        || (choice == DamagedStoreDialog::Choice::RestoreNewest && !newest))
                        return nullptr;
                    if (choice == DamagedStoreDialog::Choice::NewStore) {
                        backups.set_damaged_store_aside();
                        break;
                    }
                    try {
                        // Sets the damaged store aside before the backup takes its place.
                        backups.restore(newest->path);
                        break;
                    } catch (const DbError &failed) {
                        // The store is as it was: the reader chooses again, without that backup.
                        qWarning().noquote()
                            << "Nurvelo: the backup was not restored:" << failed.message();
                        // Without this entry the next round would offer the same backup again.
                        refused.append(newest->path);
                        UserPrompt::critical(nullptr, tr("Nurvelo: the backup was not restored"),
                                             failed.message());
                    }
                }
            } catch (const std::exception &recovery) {
                cannot_start(QString::fromUtf8(recovery.what()));
                return nullptr;
            }
            // Reached by both breaks of the inner loop; the outer loop now constructs the window
            // again on the restored or absent store.
            recovered = true;
        } catch (const std::exception &e) {
            cannot_start(QString::fromUtf8(e.what()));
            return nullptr;
        }
    }
}

DamagedStoreDialog::Choice WindowStart::ask_with_dialog(
    const QString &store_path, const QString &problem, const std::optional<StoreBackupInfo> &newest)
{
    // The theme is read straight from the settings, as there is no window to take it from; light
    // is the default.
    const bool dark = AppSettings().get_bool(QStringLiteral("darkMode"), false);
    DamagedStoreDialog dialog(store_path, problem, newest, dark);
    dialog.exec();
    return dialog.choice();
}
