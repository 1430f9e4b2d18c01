#pragma once

#include "models/verse_result.h"

#include <QString>

#include <optional>

// What the recitation player needs of the window it serves: the results list, the recitation
// text of the status line, surah listing and the recitation folder.
class AudioHost
{
public:
    virtual ~AudioHost() = default;

    virtual bool results_visible() const = 0;
    // The record of the list's current row, when there is a valid current row.
    virtual std::optional<VerseResult> current_result() const = 0;
    // Every record of the results list, also those not yet revealed.
    virtual VerseResults all_results() const = 0;
    // The surah the list shows, when it shows one.
    virtual std::optional<int> current_view_surah() const = 0;
    // Lists a surah (1-based) and sets the surah picker to it.
    virtual void list_surah(int surah) = 0;
    // Lists a surah and scrolls to one of its verses.
    virtual void show_verse_in_surah(int surah, int ayah) = 0;

    virtual void set_status_text(const QString &text) = 0;

    // The recitation folder; throws std::runtime_error when it cannot be obtained.
    virtual QString audio_directory() = 0;
    virtual void store_audio_directory(const QString &path) = 0;
    // Asks the user for a folder; nothing when cancelled.
    virtual std::optional<QString> choose_directory(const QString &title, const QString &start) = 0;
};
