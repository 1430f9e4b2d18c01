#pragma once

#include <QString>

#include <functional>
#include <optional>

// What the recitation player needs beyond the services and the verse surface: the recitation
// text of the status line and the recitation folder, asked of whoever serves it (an adapter of
// the window, or a test's stand-in).
class AudioHost
{
public:
    virtual ~AudioHost() = default;

    virtual void set_status_text(const QString &text) = 0;

    // The recitation folder; throws std::runtime_error when it cannot be obtained.
    virtual QString audio_directory() = 0;
    virtual void store_audio_directory(const QString &path) = 0;
    // Asks the user for a folder; nothing when cancelled.
    virtual std::optional<QString> choose_directory(const QString &title, const QString &start) = 0;

    // Whether a recitation folder is chosen; a host that answers false has offered the reader a
    // way to choose one, and the recitation key does nothing more.
    virtual bool audio_directory_chosen() { return true; }

    // A verse file not on disk yet that a download running now is to bring: the recitation
    // counts it in and, on reaching it, waits for it instead of failing.
    virtual bool file_coming(const QString &path) const
    {
        (void)path;
        return false;
    }
    // Fetches the file before the download's others; `ready` is told once whether it came
    // (false: the download ended without it). False, and `ready` never called, when no
    // download brings it.
    virtual bool wait_for_file(const QString &path, std::function<void(bool stored)> ready)
    {
        (void)path;
        (void)ready;
        return false;
    }
};
