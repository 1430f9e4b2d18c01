#pragma once

#include "models/search_method.h"
#include "models/verse_result.h"
#include "views/app_services.h"

#include <QString>

#include <memory>
#include <optional>

class DetailView;

// What the commands on user data and their dialogs need of the window they serve. The main
// window implements it; tests can give the commands a recording stand-in.
class UserDataHost
{
public:
    virtual ~UserDataHost() = default;

    // The store, the text, the theme, the status line, the pinned verses and the parent of
    // every dialog the commands open.
    virtual const AppServices &services() const = 0;
    // The record of the list's current row, when there is a valid current row.
    virtual std::optional<VerseResult> current_result() const = 0;

    // ---- courses
    // The method of the shown method combo, and the text of the search field.
    virtual SearchMethod search_method() const = 0;
    virtual QString search_field_text() const = 0;
    // Rows of the results list, pinned rows included.
    virtual int listed_row_count() const = 0;
    // The selected rows in selection order as (surah, ayah); nothing for a row without a verse.
    virtual QVector<std::optional<std::pair<int, int>>> selected_verses() const = 0;
    // Sets the shown method and search field, then searches.
    virtual void run_search(SearchMethod method, const QString &query) = 0;
    // Recites `count` verses of a surah from `first` on.
    virtual void recite_verses(int surah, int first, int count) = 0;

    // ---- bookmarks and pinned verses
    // Lists a verse's surah, selects the verse and shows the results list.
    virtual void open_verse(int surah, int ayah) = 0;

    // ---- word dictionary and notes manager
    // Puts a text into the shown search field without running a search.
    virtual void put_in_search_field(const QString &text) = 0;

    // ---- data transfer
    // The verse detail view (its notes panel shows one verse's note).
    virtual DetailView *verse_detail_view() = 0;
    // Shows the verse in the detail view, its note in the notes panel; false for a verse the
    // text does not have.
    virtual bool show_verse_detail(int surah, int ayah) = 0;
    // Reads the active group's verses again and lists again what the results list shows, so
    // that the pinned rows on top and the note marks follow the store; throws what the store
    // throws.
    virtual void reload_pinned_verses() = 0;
};
