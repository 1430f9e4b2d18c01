#pragma once

#include <QObject>
#include <QPointer>

class UserDataHost;

// The main window's commands on the reader's own data (courses, bookmarks, pinned verses, the
// word dictionary, notes, data transfer) and the help windows. It opens each dialog on first
// use, keeps it for the rest of the run and refreshes the open ones when the store changes.
// The window keeps one-line members that forward here.
class UserDataCommands final : public QObject
{
    Q_OBJECT

public:
    explicit UserDataCommands(UserDataHost &host, QObject *parent = nullptr);
    ~UserDataCommands() override;

    // ---- courses

    // ---- bookmarks and pinned verses

    // ---- word dictionary and notes manager

    // ---- data transfer

    // ---- help
    void show_help_dialog();
    void show_compact_help();

private:
    UserDataHost &m_host;

    // ---- dialog slots: created on first use, kept for the rest of the run

    // courses

    // bookmarks and pinned verses

    // word dictionary and notes manager

    // help
    QPointer<class HelpDialog> help_dialog;
    QPointer<class CompactHelpDialog> compact_help_dialog;
};
