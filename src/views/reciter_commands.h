#pragma once

#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <memory>

class MainWindow;
class ReciterDownloads;
class RecitersDialog;

// The reciters' window of the main window and its download, which goes on while the window
// is closed: opened from the menu, and by the first recitation key when no recitation folder
// is chosen yet.
class ReciterCommands
{
    Q_DECLARE_TR_FUNCTIONS(ReciterCommands)

public:
    explicit ReciterCommands(MainWindow &window);
    ~ReciterCommands();

    void show_window();
    // True when a recitation folder is chosen; else opens the reciters' window, says why, and
    // answers false (the key then does nothing more).
    bool folder_chosen_or_choose();

    ReciterDownloads &downloads() { return *m_downloads; }
    RecitersDialog *dialog() const;

private:
    MainWindow &m_window;
    std::unique_ptr<ReciterDownloads> m_downloads;
    QPointer<RecitersDialog> m_dialog;
};
