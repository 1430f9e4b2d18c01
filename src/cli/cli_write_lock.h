#pragma once

#include "models/database/store_lock.h"

#include <QString>

#include <stdexcept>

// The data folder's lock for a command that writes (import, restore, backup): held while it
// runs, so no window starts on the folder meanwhile. While a window runs there, or another
// command writes, the command is refused before it touches anything, and the message says which
// program holds the folder.
class CliWriteLock
{
public:
    struct Refused : std::runtime_error
    {
        explicit Refused(const QString &message) : std::runtime_error(message.toStdString()) { }
    };

    // Throws Refused. A folder that can hold no lock (it cannot be written) is left to the
    // command, whose write fails there anyway.
    explicit CliWriteLock(const QString &data_folder);

private:
    StoreLock m_lock;
};
