#pragma once

#include <QString>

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
};
