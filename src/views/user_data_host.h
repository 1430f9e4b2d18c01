#pragma once

#include "models/search_method.h"
#include "models/verse_result.h"

#include <QString>

#include <memory>
#include <optional>

class DbManager;
class QAction;
class DetailView;
class QWidget;
class SearchEngine;
class Translation;

// What the commands on user data and their dialogs need of the window they serve. The main
// window implements it; tests can give the commands a recording stand-in.
class UserDataHost
{
public:
    virtual ~UserDataHost() = default;

    // The parent of every dialog the commands open.
    virtual QWidget *dialog_parent() = 0;
    virtual DbManager &store() = 0;
    virtual const SearchEngine &corpus() const = 0;

    virtual void show_message(const QString &message, int timeout, const QString &bg) = 0;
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
    // The checkable "Dark Mode" action whose state and changes the dialogs follow.
    virtual class QAction *theme_switch() const = 0;
    // Recites `count` verses of a surah from `first` on.
    virtual void recite_verses(int surah, int first, int count) = 0;

    // ---- bookmarks and pinned verses
    // The window's copy of the active pinned group's verses, which its rows are painted by.
    virtual bool pinned_copy_contains(int surah, int ayah) const = 0;
    virtual void add_to_pinned_copy(int surah, int ayah, const QString &timestamp) = 0;
    virtual void drop_from_pinned_copy(int surah, int ayah) = 0;
    // Reads the copy again from the store; throws what the store throws.
    virtual void reload_pinned_copy() = 0;
    // Lists again what the list shows, with the active group's rows on top.
    virtual void refresh_current_view() = 0;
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
    // that the pinned rows on top follow the store.
    virtual void reload_pinned_verses() = 0;

    // ---- help
    // Whether the dark theme is on, read each time the guide is shown.
    virtual bool dark_theme_on() const = 0;

    // ---- translations
    // The translation shown under the verses; null while none is shown. Copies, the course
    // preview and the course text export add its line after each verse.
    virtual std::shared_ptr<const Translation> shown_translation() const = 0;
};
