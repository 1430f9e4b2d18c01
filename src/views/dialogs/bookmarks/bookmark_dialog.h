#pragma once

#include "models/database/bookmark_record.h"

#include <QDialog>

#include <functional>
#include <optional>

class BookMarksDelegate;
class BookmarkModel;
class DbManager;
class QLabel;
class QListView;
class QPushButton;
class SearchEngine;

// The reader's bookmarked verses, newest first, two lines a row. Return or Enter opens the
// current row's verse in the main window and leaves the dialog open; Delete removes the
// selected bookmark at once, without a question, and Ctrl+Z (or the undo button) brings back
// the bookmarks deleted while the window is open, the last first. Built once, only hidden when
// closed (which forgets what can be undone), reloaded on every show.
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
    // Brings back the bookmark deleted last while the window is open; false when there is none
    // (or the store refused it, which is said).
    bool undo_remove();
    int undoable_count() const { return m_deleted.size(); }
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
    QPushButton *undo_button = nullptr;
    // The window's status line: what the last deletion or undo did.
    QLabel *status_label = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report(const QString &text);
    static QString list_style(const QString &selection);

    DbManager &m_db;
    const SearchEngine &m_engine;
    std::function<void()> m_load_selected_bookmark;
    // The deletions made while the window is open, the last at the end.
    QVector<BookmarkRecord> m_deleted;
};
