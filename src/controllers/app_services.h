#pragma once

#include "models/listing/status_line.h"

#include <functional>
#include <memory>

class AppSettings;
class DbManager;
class PinnedVerses;
class QWidget;
class SearchEngine;
class Theme;
class Translation;

// What the window's commands share, handed to each of them instead of asking the window for
// it: the text, the user's store and settings, the theme, the active pinned group, the shown
// translation, the status line and the parent of their dialogs. The owner (the window, or a
// test's stand-in) keeps every part alive as long as the commands.
struct AppServices
{
    const SearchEngine *engine = nullptr;
    DbManager *store = nullptr;
    AppSettings *settings = nullptr;
    Theme *theme = nullptr;
    PinnedVerses *pinned_verses = nullptr;
    // The translation shown under the verses, null while none is (or none can be) shown.
    std::function<std::shared_ptr<const Translation>()> translation;
    StatusLine *status_line = nullptr;
    QWidget *dialog_parent = nullptr;
};

// The translation shown under the verses; null while none is shown. Copies, the course preview
// and the course text export add its line after each verse.
inline std::shared_ptr<const Translation> shown_translation(const AppServices &services)
{
    return services.translation ? services.translation() : nullptr;
}
