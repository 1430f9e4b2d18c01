#pragma once

#include "models/database/bookmark_record.h"

#include <QDialog>

#include <functional>
#include <optional>

class BookMarksDelegate;
class BookmarkModel;
class DbManager;
class QListView;
class QPushButton;
class SearchEngine;

// The reader's bookmarked verses, newest first, two lines a row. Return or Enter opens the
// current row's verse in the main window and leaves the dialog open; Delete removes the
// selected bookmark at once. Built once, only hidden when closed, reloaded on every show.
class BookmarkDialog : public QDialog
{
    Q_OBJECT

public:
    // load_selected_bookmark opens the verse of this list's current row in the main window.
    BookmarkDialog(DbManager &db, const SearchEngine &engine,
                   std::function<void()> load_selected_bookmark, QWidget *parent = nullptr);

    // Reads every bookmark again; on a store failure says so and keeps the list shown.
    bool load_bookmarks();
    // Exposes one more chunk while rows are still hidden (the list is being scrolled).
    void check_scroll_position();
    void load_and_close();
    void remove_selected();
    // The bookmark of the list's current row.
    std::optional<BookmarkRecord> current_bookmark() const;
    // The command a key pressed on the list runs, by the name the key tables use; empty when
    // the list keeps the key.
    QString key_command(QObject *watched, const QKeyEvent &key) const;
    // The colour of the selected row, as the theme has it.
    void set_selection_colour(const QString &colour);

    QListView *list_view = nullptr;
    BookmarkModel *model = nullptr;
    BookMarksDelegate *delegate = nullptr;
    QPushButton *remove_button = nullptr;
    QPushButton *close_button = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report(const QString &text);
    static QString list_style(const QString &selection);

    DbManager &m_db;
    const SearchEngine &m_engine;
    std::function<void()> m_load_selected_bookmark;
};
