#pragma once

#include "models/verse_span.h"

#include <QDialog>

#include <functional>
#include <optional>

class AppSettings;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class ReciterDownloads;
class Theme;
struct DownloadOutcome;
struct DownloadProgress;

// The reciters of the archive with what of each is on disk: choosing one makes its folder the
// recitation folder, and its verses are downloaded from here by surah, juz, range or all.
class RecitersDialog final : public QDialog
{
    Q_OBJECT
public:
    RecitersDialog(ReciterDownloads &downloads, AppSettings *settings, const Theme *theme,
                   std::function<std::optional<VerseRef>()> current_verse,
                   std::function<void()> other_folder, QWidget *parent = nullptr);

    // The table's counts read again from disk.
    void refresh();
    QString selected_reciter() const;
    void select_reciter(const QString &folder);

    // The buttons' work, also for the tests.
    void use_selected();
    void download_surah();
    void download_juz();
    void download_range();
    void download_all();
    void pause_or_resume();
    void cancel_download();
    void delete_selected();
    // Moves the reciters' root elsewhere, with their files or without them.
    void choose_root();

    QTableWidget *table() const { return m_table; }
    QProgressBar *progress_bar() const { return m_bar; }
    QLabel *progress_label() const { return m_progress; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void start(const QString &what, int kind, int first, int last);
    void show_progress(const DownloadProgress &progress);
    void show_finished(const DownloadOutcome &outcome);
    void update_buttons();
    void apply_theme(bool dark);

    ReciterDownloads &m_downloads;
    AppSettings *m_settings;
    std::function<std::optional<VerseRef>()> m_current_verse;
    std::function<void()> m_other_folder;
    QTableWidget *m_table = nullptr;
    QLabel *m_folder_label = nullptr;
    QSpinBox *m_from = nullptr;
    QSpinBox *m_to = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progress = nullptr;
    QPushButton *m_use = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_delete = nullptr;
    QList<QPushButton *> m_download_buttons;
};
