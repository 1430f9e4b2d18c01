#pragma once

#include "models/search_method.h"

#include <QString>

class DetailView;

// What the commands on user data and their dialogs need beyond the services and the verse
// surface: the search field, the recitation of a course's verses, the verse detail view and the
// pinned rows read again. An adapter of the window implements it; tests give the commands a
// recording stand-in.
class UserDataHost
{
public:
    virtual ~UserDataHost() = default;

    // ---- courses
    // The method of the shown method combo, and the text of the search field.
    virtual SearchMethod search_method() const = 0;
    virtual QString search_field_text() const = 0;
    // Recites `count` verses of a surah from `first` on.
    virtual void recite_verses(int surah, int first, int count) = 0;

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
