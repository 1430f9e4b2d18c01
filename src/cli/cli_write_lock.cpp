/*
 * Takes the data folder's lock on construction or throws Refused with a message for the user. Only
 * the HeldElsewhere state refuses; after any other result the command goes on.
 */
#include "cli/cli_write_lock.h"

#include "controllers/single_instance.h"

#include <QDir>

CliWriteLock::CliWriteLock(const QString &data_folder) : m_lock(data_folder)
{
    if (m_lock.acquire() != StoreLock::State::HeldElsewhere)
        return;
    // The holder may be unknown; the process part is then empty and the sentence still reads
    // whole.
    const std::optional<StoreLock::Holder> holder = m_lock.holder();
    const QString folder = QDir::toNativeSeparators(data_folder);
    const QString process = holder ? QStringLiteral(" (process %1)").arg(holder->pid) : QString();
    // The window answers on its socket; anything else that holds the lock is a command.
    if (SingleInstance::window_answers(data_folder))
        throw Refused(QStringLiteral("the Nurvelo window is open on %1%2, and only it changes the "
                                     "data while it runs: nothing was changed. Use the window's "
                                     "own command, or close it and run this again")
                          .arg(folder, process));
    // Without a holder record neither program nor process can be named, so the wording stays
    // general.
    const QString program = holder
        ? QStringLiteral("another program (%1, process %2)").arg(holder->program).arg(holder->pid)
        : QStringLiteral("another program");
    throw Refused(QStringLiteral("%1 is changing the data in %2: nothing was changed. Run this "
                                 "again once it is done")
                      .arg(program, folder));
}
