#pragma once

#include "models/database/store_backups.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

// Lists the automatic backups (time, size, and the notes, courses, bookmarks and dictionary
// words each holds) and puts the chosen one in place of the store after a confirmation. The
// store being replaced is saved as one more backup first. restored() tells the window and its
// dialogs to read everything again.
class BackupRestoreDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BackupRestoreDialog(const QString &data_folder, QWidget *parent = nullptr);

    // Reads the backups folder again.
    void load_backups();
    // Asks, then restores the selected backup; false when nothing was restored.
    bool restore_selected();
    const StoreBackupInfos &backups() const { return m_backups; }

    // Runs once the reader confirmed, before the store is replaced: settles the unsaved work
    // of the open windows, which the restore would otherwise lose or later overwrite. False
    // cancels the restore.
    std::function<bool()> before_restore;

    QTableWidget *table = nullptr;
    QPushButton *restore_button = nullptr;
    QPushButton *close_button = nullptr;
    QLabel *empty_label = nullptr;

signals:
    void restored();

private:
    void update_buttons();

    StoreBackups m_store_backups;
    StoreBackupInfos m_backups;
};
