#pragma once

#include "models/pending_pinned_changes.h"
#include "views/unsaved_work_holder.h"

#include <QDialog>
#include <QPair>
#include <QPointer>
#include <QVector>

#include <optional>

class DbManager;
class QListWidget;
class QListWidgetItem;
class QMessageBox;
class QPushButton;
class QSplitter;
class SearchEngine;

// The pinned groups and the verses in them. Group commands (new, rename, delete, make
// active) reach the store at once; removing and moving verses is collected and written by
// "Save Changes". Selecting a group — also the reselection after every reload of the groups —
// drops what was not saved. Built once by the main window and only hidden when closed.
//
// Keys: in the groups, F2 renames the current group and Enter goes to its verses; in the
// verses, Enter shows the current verse in the main window as a double click does. Enter in a
// list never closes the dialog.
class PinnedVersesDialog : public QDialog, public UnsavedWorkHolder
{
    Q_OBJECT

public:
    PinnedVersesDialog(DbManager &db, const SearchEngine &engine, QWidget *parent = nullptr);

    void load_groups();
    void group_selected();
    void load_verses(qint64 group_id);
    void new_group();
    void edit_group_name(QListWidgetItem *item);
    void delete_group();
    void set_active_group();
    void remove_selected_verse();
    void move_verse_up();
    void move_verse_down();
    void save_changes();
    // Writes the waiting changes; false when the store refused them (they stay waiting).
    bool write_pending_changes();

    // The removals and moves waiting for "Save Changes".
    std::optional<UnsavedWork> unsaved_work() const override;
    bool save_unsaved_work() override;
    void discard_unsaved_work() override;
    QVector<RecoveredWork> recovery_work() const override;
    bool restore_recovered_work(const RecoveredWork &work) override;
    // Lists the current group's verses again (verses pinned from the main window since), unless
    // changes to the list wait to be saved.
    void refresh_verses();
    // A message box that is not modal and closes by itself.
    void showMessage(const QString &text, int timeout = 3000);

    // The group whose verses are listed, the listed verses in the order shown, and what was
    // changed in that list but not yet saved.
    std::optional<qint64> current_group_id;
    QVector<QPair<int, int>> verse_items;
    PendingPinnedChanges pending_changes;

    QListWidget *group_list = nullptr;
    QListWidget *verse_list = nullptr;
    QSplitter *splitter = nullptr;
    QPushButton *new_button = nullptr;
    QPushButton *delete_button = nullptr;
    QPushButton *set_default_button = nullptr;
    QPushButton *remove_verse_button = nullptr;
    QPushButton *move_up_button = nullptr;
    QPushButton *move_down_button = nullptr;
    QPushButton *save_button = nullptr;
    // The box of the last message while it is up.
    QPointer<QMessageBox> message_box;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void verseSelected(int surah, int ayah);
    void activeGroupChanged();
    // Saved removals or moves, or a deleted group, may have changed the active group's verses.
    void pinnedVersesChanged();

private:
    QWidget *build_groups_pane();
    QWidget *build_verses_pane();
    QPushButton *make_button(const QString &text);
    std::optional<qint64> selected_group_id() const;
    void move_verse(int step);
    // Says that the chosen group is no longer stored and lists the groups again.
    void group_gone();
    void verse_double_clicked(QListWidgetItem *item);

    DbManager &m_db;
    const SearchEngine &m_engine;
};
