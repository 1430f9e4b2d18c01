#pragma once

#include "models/unsaved_work.h"

#include <optional>

// A window or panel that can hold the reader's unsaved work. Closing the program gathers
// every holder, asks once, and then saves or drops the work of each without further questions.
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
};
