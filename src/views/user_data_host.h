#pragma once

#include "models/verse_result.h"

#include <QString>

#include <optional>

class DbManager;
class QAction;
class QWidget;
class SearchEngine;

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

    // ---- bookmarks and pinned verses

    // ---- word dictionary and notes manager
    // The checkable "Dark Mode" action whose state and changes the dialogs follow.
    virtual QAction *theme_switch() = 0;
    // Puts a text into the shown search field without running a search.
    virtual void put_in_search_field(const QString &text) = 0;
    // Lists the verse's surah, selects the verse and shows the results list.
    virtual void show_verse_in_list(int surah, int ayah) = 0;

    // ---- data transfer

    // ---- help
};
