#pragma once

#include "models/transfer/transfer_kind.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QStringList>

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

    // The log takes its lines and lets the window catch up on its events at most this often,
    // so that every line shows within this time: painting after each of 100,000 lines would
    // cost minutes.
    static constexpr int events_interval_ms = 40;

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
    void flush_log();
    // Lets the window take its events when the last turn is long enough ago.
    void keep_responding();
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
    QElapsedTimer m_since_events;
    QStringList m_pending_lines;
    QPointer<QWidget> m_focus_before;
};
