#pragma once

#include "models/transfer/transfer_kind.h"
#include "models/transfer/transfer_progress.h"

#include <QDialog>
#include <QMutex>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <functional>

class DbManager;
class DetailView;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SearchEngine;

// Exports the reader's courses, notes, bookmarks and pinned groups, one kind or all of them,
// into a ZIP archive, and merges such an archive back into the store. One operation at a time:
// while it runs, every kind button and "Close" are disabled and the dialog cannot be closed,
// and the progress log shows each line as it comes.
class DataTransferDialog : public QDialog
{
    Q_OBJECT

public:
    // The store and the corpus must outlive the dialog. The detail view (may be null) has its
    // shown note read again after every import.
    DataTransferDialog(DbManager &db, const SearchEngine &corpus, DetailView *detail_view,
                       QWidget *parent = nullptr);

    void export_data(TransferKind kind);
    void import_data(TransferKind kind);
    bool is_busy() const { return m_busy; }

    // The notes panel of a shown detail view reads its verse's note again, unless the reader
    // is editing it: the typed text must not be lost to a reload.
    static void reload_shown_note(DetailView *detail_view);

    QPushButton *export_button(TransferKind kind) const { return m_export_buttons.value(kind); }
    QPushButton *import_button(TransferKind kind) const { return m_import_buttons.value(kind); }
    QPlainTextEdit *progress_log = nullptr;
    QProgressBar *progress_bar = nullptr;
    QPushButton *close_button = nullptr;

    // An export or import runs on a thread of its own while the dialog goes on answering. The
    // log takes the lines that came in at most this often, and at most this many in one turn
    // of the event loop: painting after each of 100,000 lines would cost minutes, and taking
    // them all at once would hold the window for half a second.
    static constexpr int events_interval_ms = 40;
    static constexpr int lines_per_turn = 1000;

signals:
    void coursesChanged();
    void notesChanged();
    void bookmarksChanged();
    void pinnedChanged();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build_layout();
    void log(const QString &message);
    // Runs an export or import on a thread of its own and returns when it has ended and its
    // lines are in the log; throws what the work threw.
    void run_operation(const std::function<void(const TransferProgress &)> &work);
    // Moves lines that came in into the log; true when more are waiting.
    bool show_incoming_lines();
    void begin_operation(const QString &chosen_file);
    void end_operation();
    void step_finished(TransferKind step);
    QString start_path(TransferKind kind) const;

    DbManager &m_db;
    const SearchEngine &m_corpus;
    QPointer<DetailView> m_detail_view;
    QMap<TransferKind, QPushButton *> m_export_buttons;
    QMap<TransferKind, QPushButton *> m_import_buttons;
    bool m_busy = false;
    QMutex m_incoming_mutex;
    QStringList m_incoming;
    QPointer<QWidget> m_focus_before;
};
