#pragma once

#include "models/database/store_backups.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;

// Shown at start, before the main window, when the user data store fails its check: says what
// happened and offers the three ways on. The damaged file is not touched by the dialog; what
// the choice does is the caller's.
class DamagedStoreDialog : public QDialog
{
    Q_OBJECT

public:
    enum class Choice { Quit, RestoreNewest, NewStore };

    // `newest` is the newest backup that can be read, if there is one.
    DamagedStoreDialog(const QString &store_path, const QString &problem,
                       const std::optional<StoreBackupInfo> &newest, bool dark,
                       QWidget *parent = nullptr);

    // Quit unless one of the other two buttons was pressed.
    Choice choice() const { return m_choice; }

    QLabel *message_label = nullptr;
    QPushButton *restore_button = nullptr;
    QPushButton *new_store_button = nullptr;
    QPushButton *quit_button = nullptr;

private:
    void choose(Choice choice);

    Choice m_choice = Choice::Quit;
};
