#pragma once

#include "models/transfer/transfer_kind.h"

#include <QString>

#include <functional>

// Where an export or import reports: each progress line as it happens (the dialog's log, the
// command line's output), and the end of each import step (the data of that kind changed).
struct TransferProgress
{
    std::function<void(const QString &message)> log;
    std::function<void(TransferKind step)> step_finished;

    void line(const QString &message) const
    {
        if (log)
            log(message);
    }
};
