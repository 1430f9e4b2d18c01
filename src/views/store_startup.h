#pragma once

#include <QObject>
#include <QString>

#include <optional>

class MainWindow;

// The window's start with its user data store: opening it and clearing what earlier runs left,
// the notices that it cannot be written or the settings cannot be saved, and the automatic
// backup. The store and the backup worker are the window's members.
class StoreStartup : public QObject
{
    Q_OBJECT

public:
    explicit StoreStartup(MainWindow &window);

    // Throws what the store throws when it cannot be opened.
    void open_store(const std::optional<QString> &data_folder);
    QString data_folder() const;
    // Once the first listing is shown, when a backup is due and the store can be written.
    void start_automatic_backup();
    // Says in the status line, for as long as the window is open, that nothing can be saved.
    void show_read_only_notice();
    // Says in the status line, each time, that the preferences file cannot be written.
    void report_settings_failures();
    void automatic_backup_finished(const QString &path, const QString &error);

private:
    MainWindow &m_window;
};
