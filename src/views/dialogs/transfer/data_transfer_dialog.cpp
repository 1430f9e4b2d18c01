/*
 * Lets the reader pick a file, runs the export or import of one kind on a worker thread, and keeps
 * the dialog painting meanwhile. Both operations follow the same path: the file prompt,
 * begin_operation, run_operation, a failure line if the work threw, then end_operation. The worker
 * touches no widget: its lines wait in m_incoming under a mutex until a timer moves them to the
 * log, and its finished steps are queued as calls to this thread, which emit the change signals.
 * m_busy spans the whole run and holds off a second operation, Escape and the window's close
 * button.
 */
#include "views/dialogs/transfer/data_transfer_dialog.h"

#include "models/transfer/archive_exporter.h"
#include "models/transfer/archive_importer.h"
#include "utils/settings.h"
#include "views/detail_view.h"
#include "views/user_prompt.h"
#include "views/widgets/notes_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <memory>

DataTransferDialog::DataTransferDialog(DbManager &db, const SearchEngine &corpus,
                                       DetailView *detail_view, QWidget *parent)
    : QDialog(parent), m_db(db), m_corpus(corpus), m_detail_view(detail_view)
{
    setWindowTitle(tr("Data Transfer"));
    setMinimumSize(600, 400);
    build_layout();
}

void DataTransferDialog::build_layout()
{
    auto *layout = new QVBoxLayout(this);
    // Builds one row of buttons, one for each kind. The map comes by reference because
    // begin_operation and end_operation later walk it to disable and enable the buttons, and the
    // member pointer decides what a click runs.
    const auto kind_group = [this, layout](const QString &title, const QString &label,
                                           QMap<TransferKind, QPushButton *> &buttons,
                                           void (DataTransferDialog::*operation)(TransferKind)) {
        auto *group = new QGroupBox(title, this);
        auto *row = new QHBoxLayout(group);
        row->addWidget(new QLabel(label, group));
        for (TransferKind kind : transfer_kind::all_kinds()) {
            auto *button = new QPushButton(tr(transfer_kind::button_text(kind)), group);
            // Enter in the dialog must not start an export that was never asked for.
            button->setAutoDefault(false);
            // The operation and the kind are copied into the handler, since both variables are
            // gone by the time of a click.
            connect(button, &QPushButton::clicked, this,
                    [this, operation, kind] { (this->*operation)(kind); });
            row->addWidget(button);
            buttons.insert(kind, button);
        }
        layout->addWidget(group);
    };
    kind_group(tr("Export Data"), tr("Select data to export:"), m_export_buttons,
               &DataTransferDialog::export_data);
    kind_group(tr("Import Data"), tr("Select data to import:"), m_import_buttons,
               &DataTransferDialog::import_data);

    layout->addWidget(new QLabel(tr("Operation Progress:"), this));
    progress_log = new QPlainTextEdit(this);
    progress_log->setReadOnly(true);
    progress_log->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #cccccc; }"));
    // The inner margin belongs to the text: as a style sheet padding it would be painted as a
    // second, grey frame inside the border.
    progress_log->document()->setDocumentMargin(5);
    layout->addWidget(progress_log, 1);

    progress_bar = new QProgressBar(this);
    // A busy bar: the steps do not know their length in advance.
    progress_bar->setRange(0, 0);
    progress_bar->setTextVisible(false);
    progress_bar->hide();
    layout->addWidget(progress_bar);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    close_button = new QPushButton(tr("Close"), this);
    close_button->setAutoDefault(false);
    // accept() does not pass through reject(), so here it is the disabled button, not the m_busy
    // test, that keeps the dialog open during a run.
    connect(close_button, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(close_button);
    layout->addLayout(bottom);
}

// The last directory, a slash, and a name made from the kind and the current time. The import
// prompt starts from the same path.
QString DataTransferDialog::start_path(TransferKind kind) const
{
    return AppSettings().get_last_directory() + QLatin1Char('/')
        + transfer_kind::default_file_name(kind, QDateTime::currentDateTime());
}

void DataTransferDialog::export_data(TransferKind kind)
{
    // run_operation spins an event loop of its own, so a call can arrive here while an earlier one
    // is still on the stack.
    if (m_busy)
        return;
    // The file dialog and then the disabled buttons take the keyboard focus away; it comes
    // back to where it was at the end.
    m_focus_before = QApplication::focusWidget();
    const std::optional<QString> file = UserPrompt::get_save_file_name(
        this, tr("Export Data"), start_path(kind), tr("ZIP Files (*.zip)"));
    if (!file)
        return;
    // Comes only after a file was chosen: a cancelled prompt leaves the buttons, the log and
    // m_busy as they were.
    begin_operation(*file);
    try {
        // The exporter is both built and run inside the lambda, hence on the worker thread.
        // Anything it reports has to go through progress.
        run_operation([this, kind, file](const TransferProgress &progress) {
            ArchiveExporter(m_db, m_corpus, progress).run(kind, *file);
        });
    } catch (const std::exception &e) {
        log(tr("Export failed: %1").arg(QString::fromUtf8(e.what())));
    }
    end_operation();
}

void DataTransferDialog::import_data(TransferKind kind)
{
    if (m_busy)
        return;
    // Taken before the prompt opens, as in export_data, because end_operation gives the focus back
    // to this widget.
    m_focus_before = QApplication::focusWidget();
    const std::optional<QString> file = UserPrompt::get_open_file_name(
        this, tr("Import Data"), start_path(kind), tr("ZIP Files (*.zip)"));
    if (!file)
        return;
    begin_operation(*file);
    try {
        run_operation([this, kind, file](const TransferProgress &progress) {
            ArchiveImporter(m_db, m_corpus, progress).run(kind, *file);
        });
    } catch (const std::exception &e) {
        log(tr("Import failed: %1").arg(QString::fromUtf8(e.what())));
    }
    end_operation();
    // Runs after a failed import too, since the handler above has already turned the exception
    // into a log line. The view may have been destroyed during the run; m_detail_view is then
    // null, which the callee accepts.
    reload_shown_note(m_detail_view);
}

// Runs on the dialog's thread, by way of the queued call in run_operation. Listeners therefore
// hear of each kind as its step ends, not once for the whole archive.
void DataTransferDialog::step_finished(TransferKind step)
{
    switch (step) {
    case TransferKind::Courses:
        emit coursesChanged();
        break;
    case TransferKind::Notes:
        emit notesChanged();
        break;
    case TransferKind::Bookmarks:
        emit bookmarksChanged();
        break;
    case TransferKind::Pinned:
        emit pinnedChanged();
        break;
    case TransferKind::All:
        break;
    }
}

// Must be paired with end_operation, or the dialog stays locked. The log is cleared here and not
// at the end, so the lines of a finished run stay readable until the next one.
void DataTransferDialog::begin_operation(const QString &chosen_file)
{
    AppSettings().set_last_directory(chosen_file);
    m_busy = true;
    for (QPushButton *button : qAsConst(m_export_buttons))
        button->setEnabled(false);
    for (QPushButton *button : qAsConst(m_import_buttons))
        button->setEnabled(false);
    close_button->setEnabled(false);
    progress_bar->show();
    progress_log->clear();
}

void DataTransferDialog::end_operation()
{
    for (QPushButton *button : qAsConst(m_export_buttons))
        button->setEnabled(true);
    for (QPushButton *button : qAsConst(m_import_buttons))
        button->setEnabled(true);
    close_button->setEnabled(true);
    progress_bar->hide();
    m_busy = false;
    // Follows the enabling above, because a disabled button cannot take the focus. The pointer is
    // null when nothing had the focus or the widget has since been destroyed.
    if (m_focus_before)
        m_focus_before->setFocus();
}

// Writes to the widget directly, so it is for the dialog's thread only; lines from the worker get
// the same bullet but go through m_incoming.
void DataTransferDialog::log(const QString &message)
{
    progress_log->appendPlainText(QStringLiteral("• ") + message);
}

void DataTransferDialog::run_operation(const std::function<void(const TransferProgress &)> &work)
{
    // The work reports from its own thread: its lines wait here until the log takes them, and
    // the end of a step is delivered to this thread.
    const TransferProgress progress{
        [this](const QString &line) {
            const QMutexLocker lock(&m_incoming_mutex);
            m_incoming << QStringLiteral("• ") + line;
        },
        [this](TransferKind step) {
            // Queued, so the worker does not wait for the listeners of the signal.
            QMetaObject::invokeMethod(
                this, [this, step] { step_finished(step); }, Qt::QueuedConnection);
        }};
    // Written by the worker and read only after wait(), so it needs no lock.
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            // An exception leaving the thread's function would end the program; it is carried
            // across and thrown again below.
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QTimer turn;
    turn.setSingleShot(true);
    // Each turn starts the next one by hand. While more lines wait the delay is 0, which still
    // lets clicks and painting in between; otherwise it is events_interval_ms.
    connect(&turn, &QTimer::timeout, &loop, [&] {
        const bool more = show_incoming_lines();
        if (!more && thread->isFinished())
            loop.quit();
        else
            turn.start(more ? 0 : events_interval_ms);
    });
    thread->start();
    turn.start(events_interval_ms);
    loop.exec();
    // The thread's lambda refers to locals of this function, so the thread must have ended before
    // they go.
    thread->wait();
    // A step's end posted just before the work ended is delivered before the operation ends.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Comes after the posted calls, so steps completed before a failure are still announced.
    if (failure)
        std::rethrow_exception(failure);
}

// With 2,500 lines waiting, three turns take 1,000, 1,000 and 500; the first two return true.
// Exactly 1,000 lines go in one turn and return false.
bool DataTransferDialog::show_incoming_lines()
{
    QStringList lines;
    bool more = false;
    {
        // The lock covers only the move between lists. The slow edit of the log happens after it
        // is released, so the worker can go on adding lines.
        const QMutexLocker lock(&m_incoming_mutex);
        if (m_incoming.size() <= lines_per_turn) {
            lines.swap(m_incoming);
        } else {
            lines = m_incoming.mid(0, lines_per_turn);
            m_incoming.erase(m_incoming.begin(), m_incoming.begin() + lines_per_turn);
            more = true;
        }
    }
    // One edit for the lines of a turn: each line is still a paragraph of its own, but the
    // log's bookkeeping runs once.
    if (!lines.isEmpty())
        progress_log->appendPlainText(lines.join(QLatin1Char('\n')));
    return more;
}

void DataTransferDialog::reload_shown_note(DetailView *detail_view)
{
    if (!detail_view || !detail_view->isVisible() || detail_view->notes_widget->is_editing())
        return;
    detail_view->notes_widget->load_note();
}

void DataTransferDialog::reject()
{
    // Escape while an operation runs would close the dialog under it.
    if (!m_busy)
        QDialog::reject();
}

void DataTransferDialog::closeEvent(QCloseEvent *event)
{
    // The window's close button arrives here first, and QDialog::closeEvent then calls reject().
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
