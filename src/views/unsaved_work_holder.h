#pragma once

#include "models/unsaved_recovery.h"
#include "models/unsaved_work.h"

#include <QVector>

#include <optional>

// A window or panel that can hold the reader's unsaved work. Closing the program gathers
// every holder, asks once, and then saves or drops the work of each without further questions.
// A program that ends without being able to ask keeps the work in the recovery folder instead,
// and the next start offers to put it back.
class UnsavedWorkHolder
{
public:
    virtual ~UnsavedWorkHolder() = default;

    // What is unsaved now; nothing when everything is stored.
    virtual std::optional<UnsavedWork> unsaved_work() const = 0;
    // Stores it all without asking. False when something could not be stored: that work
    // stays on screen, and the failure has been reported where it happened.
    virtual bool save_unsaved_work() = 0;
    // Drops it without asking and leaves any edit mode, so that nothing is asked later.
    virtual void discard_unsaved_work() = 0;

    // The unsaved work as the recovery folder keeps it; empty when nothing is unsaved.
    virtual QVector<RecoveredWork> recovery_work() const = 0;
    // Puts kept work of this holder's kind back on screen, unsaved, as if just typed. False
    // when it cannot be (its note or word is no longer stored): nothing on screen changed.
    virtual bool restore_recovered_work(const RecoveredWork &work) = 0;
};
