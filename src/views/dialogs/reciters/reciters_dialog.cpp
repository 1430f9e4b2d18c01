/*
 * Lists the shipped reciters with what each has on disk, and lets the reader choose one for
 * recitation, download or delete its files, or change the folder that holds them all. Each row
 * keeps its reciter's folder name as the key, and the commands on a reciter read it through
 * selected_reciter(). The download buttons all end in start(), which passes a scope to the shared
 * ReciterDownloads; its signals come back to update the bar, the text and the buttons. refresh()
 * reads disk and settings again and must follow any change to either. The download object is held
 * by reference and must outlive the dialog.
 */
#include "views/dialogs/reciters/reciters_dialog.h"

#include "models/divisions/divisions.h"
#include "models/recitation/download_texts.h"
#include "models/recitation/reciter_folder.h"
#include "models/recitation/reciters.h"
#include "models/recitation/root_move.h"
#include "utils/settings.h"
#include "views/appearance.h"
#include "views/deferred_theme.h"
#include "views/dialogs/reciters/reciter_downloads.h"
#include "views/user_prompt.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// The values are used as column indexes and kColumns as their count, so a new column goes before
// kColumns and needs its header label at the same place.
enum Column { Name, Style, OnDisk, Size, kColumns };
// The total shown in "Verses on disk", so a reciter with two files reads "2 of 6236".
constexpr int kVerses = 6236;

} // namespace

RecitersDialog::RecitersDialog(ReciterDownloads &downloads, AppSettings *settings,
                               const Theme *theme,
                               std::function<std::optional<VerseRef>()> current_verse,
                               std::function<void()> other_folder, QWidget *parent)
    : QDialog(parent)
    , m_downloads(downloads)
    , m_settings(settings)
    , m_current_verse(std::move(current_verse))
    , m_other_folder(std::move(other_folder))
{
    setWindowTitle(tr("Reciters"));
    setModal(false);
    resize(760, 520);
    // Must come before the connections and refresh(), which reach into the widgets made here.
    build();
    connect(&downloads, &ReciterDownloads::progress_changed, this, &RecitersDialog::show_progress);
    connect(&downloads, &ReciterDownloads::finished, this, &RecitersDialog::show_finished);
    // Listened to directly because a pause can end outside this dialog: ReciterDownloads resumes
    // the engine when a recitation waits for a verse. The button's label has to follow.
    connect(&downloads.engine(), &RecitationDownload::paused_changed, this,
            &RecitersDialog::update_buttons);
    connect(&downloads, &ReciterDownloads::started, this, &RecitersDialog::update_buttons);
    if (theme)
        new DeferredTheme(this, theme, [this](bool dark) { apply_theme(dark); });
    refresh();
    // A download may already be running when the dialog is built, so the buttons take their state
    // from the engine at once.
    update_buttons();
}

void RecitersDialog::build()
{
    auto *layout = new QVBoxLayout(this);
    m_table = new QTableWidget(0, kColumns, this);
    m_table->setHorizontalHeaderLabels(
        {tr("Reciter"), tr("Style"), tr("Verses on disk"), tr("Space")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false); // Tab leaves the table for the buttons
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    for (int column : {Style, OnDisk, Size})
        m_table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    const QVector<Reciter> &all = reciters::shipped();
    // The rows are made once, from the shipped list. refresh() later changes only the texts and
    // fonts of these items.
    m_table->setRowCount(all.size());
    for (int row = 0; row < all.size(); ++row) {
        const Reciter &r = all[row];
        auto *name = new QTableWidgetItem(r.name_en + QStringLiteral(" — ") + r.name_ar);
        // The folder name is the row's key; the visible text joins two names and is not meant to
        // be parsed.
        name->setData(Qt::UserRole, r.folder);
        name->setToolTip(r.folder);
        m_table->setItem(row, Name, name);
        m_table->setItem(
            row, Style,
            new QTableWidgetItem(QStringLiteral("%1, %2 kbps").arg(r.style).arg(r.kbps)));
        // Empty items are placed now because refresh() calls setText() on them without a null
        // check.
        m_table->setItem(row, OnDisk, new QTableWidgetItem);
        m_table->setItem(row, Size, new QTableWidgetItem);
    }
    // Enter on a row chooses its reciter.
    connect(m_table, &QTableWidget::itemActivated, this, [this] { use_selected(); });
    // No row is selected until refresh() runs after build(), so update_buttons() is not called
    // while its buttons are still missing.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &RecitersDialog::update_buttons);
    layout->addWidget(m_table);

    m_folder_label = new QLabel(this);
    m_folder_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_folder_label);

    auto *choose_row = new QHBoxLayout;
    m_use = new QPushButton(tr("Use this reciter"), this);
    m_use->setDefault(true);
    auto *other = new QPushButton(tr("Other folder…"), this);
    m_delete = new QPushButton(tr("Delete"), this);
    choose_row->addWidget(m_use);
    choose_row->addWidget(other);
    auto *root = new QPushButton(tr("Reciters' folder…"), this);
    // With auto-default off, the button does not take over the dialog's Enter key when it gets the
    // focus.
    root->setAutoDefault(false);
    choose_row->addWidget(root);
    connect(root, &QPushButton::clicked, this, &RecitersDialog::choose_root);
    choose_row->addStretch();
    choose_row->addWidget(m_delete);
    layout->addLayout(choose_row);
    connect(m_use, &QPushButton::clicked, this, &RecitersDialog::use_selected);
    connect(other, &QPushButton::clicked, this, [this] {
        if (m_other_folder)
            m_other_folder();
        // The callback may have changed the recitation folder, so the bold row and the folder
        // label are worked out again.
        refresh();
    });
    connect(m_delete, &QPushButton::clicked, this, &RecitersDialog::delete_selected);

    auto *download_row = new QHBoxLayout;
    download_row->addWidget(new QLabel(tr("Download:"), this));
    auto *surah = new QPushButton(tr("Current surah"), this);
    auto *juz = new QPushButton(tr("Current juz"), this);
    m_from = new QSpinBox(this);
    // Surah numbers. Setting the range also lifts the box from its initial 0 to 1, so the two
    // boxes start as 1 to 114.
    m_from->setRange(1, 114);
    m_from->setPrefix(tr("surahs "));
    m_to = new QSpinBox(this);
    m_to->setRange(1, 114);
    m_to->setValue(114);
    m_to->setPrefix(tr("to "));
    auto *range = new QPushButton(tr("Range"), this);
    auto *all_button = new QPushButton(tr("Everything"), this);
    for (QWidget *w : {static_cast<QWidget *>(surah), static_cast<QWidget *>(juz),
                       static_cast<QWidget *>(m_from), static_cast<QWidget *>(m_to),
                       static_cast<QWidget *>(range), static_cast<QWidget *>(all_button)})
        download_row->addWidget(w);
    download_row->addStretch();
    layout->addLayout(download_row);
    // Kept together so update_buttons() can switch them as one. The spin boxes are left out, so a
    // range can be prepared while a download runs.
    m_download_buttons = {surah, juz, range, all_button};
    for (QPushButton *b : qAsConst(m_download_buttons))
        b->setAutoDefault(false);
    connect(surah, &QPushButton::clicked, this, &RecitersDialog::download_surah);
    connect(juz, &QPushButton::clicked, this, &RecitersDialog::download_juz);
    connect(range, &QPushButton::clicked, this, &RecitersDialog::download_range);
    connect(all_button, &QPushButton::clicked, this, &RecitersDialog::download_all);

    auto *progress_row = new QHBoxLayout;
    m_bar = new QProgressBar(this);
    // A range of 0 to 1 at value 0 draws an empty bar. With 0 to 0, Qt would show a moving busy
    // indicator instead.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_progress = new QLabel(this);
    m_pause = new QPushButton(tr("Pause"), this);
    m_cancel = new QPushButton(tr("Cancel download"), this);
    m_pause->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    progress_row->addWidget(m_bar, 1);
    progress_row->addWidget(m_pause);
    progress_row->addWidget(m_cancel);
    layout->addLayout(progress_row);
    layout->addWidget(m_progress);
    connect(m_pause, &QPushButton::clicked, this, &RecitersDialog::pause_or_resume);
    connect(m_cancel, &QPushButton::clicked, this, &RecitersDialog::cancel_download);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_use->setAutoDefault(true);
}

void RecitersDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Files and settings may have changed while the dialog was hidden, so the counts are read
    // again at each showing.
    refresh();
    m_table->setFocus();
}

void RecitersDialog::apply_theme(bool dark)
{
    setStyleSheet(main_window_style_sheet(dark));
}

QString RecitersDialog::selected_reciter() const
{
    // Selecting a row yields an item for each of its columns, but only the Name item carries the
    // folder. With no selection the result is empty, which callers treat as nothing to do.
    const QList<QTableWidgetItem *> items = m_table->selectedItems();
    for (QTableWidgetItem *item : items)
        if (item->column() == Name)
            return item->data(Qt::UserRole).toString();
    return {};
}

void RecitersDialog::select_reciter(const QString &folder)
{
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->item(row, Name)->data(Qt::UserRole).toString() == folder) {
            m_table->selectRow(row);
            // The current cell is set along with the selection so that the arrow keys go on from
            // this row. An unknown folder leaves both unchanged.
            m_table->setCurrentCell(row, Name);
            return;
        }
}

void RecitersDialog::refresh()
{
    QString chosen;
    try {
        const QString audio = m_settings->value(QStringLiteral("AudioDirectory")).toString();
        // Made absolute, like the reciters' paths below, so that the same folder written in two
        // ways still compares equal.
        if (!audio.isEmpty())
            chosen = QFileInfo(audio).absoluteFilePath();
        const Divisions &divisions = Divisions::of_running_program();
        for (int row = 0; row < m_table->rowCount(); ++row) {
            const QString folder = m_table->item(row, Name)->data(Qt::UserRole).toString();
            const QString path = ReciterDownloads::folder_of(folder);
            // Counts the reciter's files on disk anew on each call, so the figures also follow
            // changes made outside the program.
            const reciter_folder::Tally tally = reciter_folder::tally(path, divisions);
            m_table->item(row, OnDisk)->setText(tr("%1 of %2").arg(tally.verses).arg(kVerses));
            m_table->item(row, Size)->setText(download_texts::size_text(tally.bytes));
            QFont font = m_table->item(row, Name)->font();
            // Bold marks the recitation folder in use, and the row selection further down reads it
            // back. A folder outside the reciters' root leaves no row bold.
            font.setBold(QFileInfo(path).absoluteFilePath() == chosen);
            m_table->item(row, Name)->setFont(font);
        }
    } catch (const std::exception &e) {
        // The error goes to the progress text. Rows not reached before the exception keep their
        // earlier figures.
        m_progress->setText(QString::fromStdString(e.what()));
    }
    m_folder_label->setText(chosen.isEmpty() ? tr("No recitation folder is chosen yet.")
                                             : tr("Recitation folder: %1").arg(chosen));
    // Only an empty selection is filled, so a refresh after a download or a deletion keeps the
    // reader's row. The bold row is preferred, then the first one.
    if (selected_reciter().isEmpty()) {
        for (int row = 0; row < m_table->rowCount(); ++row)
            if (m_table->item(row, Name)->font().bold())
                m_table->selectRow(row);
        if (selected_reciter().isEmpty() && m_table->rowCount() > 0)
            m_table->selectRow(0);
    }
}

void RecitersDialog::use_selected()
{
    const QString reciter = selected_reciter();
    if (reciter.isEmpty())
        return;
    const QString folder = ReciterDownloads::folder_of(reciter);
    // The folder may not exist yet for a reciter with nothing downloaded. mkpath() also succeeds
    // when it is already there; if it fails, the setting keeps its old value.
    if (!QDir().mkpath(folder)) {
        UserPrompt::warning(this, tr("Reciters"), tr("Could not create the folder %1").arg(folder));
        return;
    }
    m_settings->set_audio_directory(folder);
    refresh();
}

// The common end of the four download buttons. If no recitation folder was set, the reciter is
// chosen before the download begins and stays chosen even if the download cannot start.
void RecitersDialog::start(const QString &what, int kind, int first, int last)
{
    const QString reciter = selected_reciter();
    if (reciter.isEmpty())
        return;
    download_rules::Scope scope{download_rules::Scope::Kind(kind), first, last};
    // A reader who downloads a reciter means to hear it: with no folder chosen, it becomes the
    // recitation folder.
    if (m_settings->value(QStringLiteral("AudioDirectory")).toString().isEmpty())
        use_selected();
    // Written before the start, because a download with nothing to fetch finishes at once and its
    // closing text must not be overwritten by this one.
    m_progress->setText(tr("Starting the download of %1…").arg(what));
    QString error;
    if (!m_downloads.start(reciter, scope, &error))
        UserPrompt::warning(this, tr("Reciters"), error);
    // Needed after a refusal as well as a success, since the engine's state decides which buttons
    // are usable.
    update_buttons();
}

void RecitersDialog::download_surah()
{
    // Without a callback or a current verse, surah 1 is taken. The same number serves as first and
    // last, which makes a range of one surah.
    const std::optional<VerseRef> verse = m_current_verse ? m_current_verse() : std::nullopt;
    const int surah = verse ? verse->surah : 1;
    start(tr("surah %1").arg(surah), int(download_rules::Scope::Kind::Surahs), surah, surah);
}

void RecitersDialog::download_juz()
{
    const std::optional<VerseRef> verse = m_current_verse ? m_current_verse() : std::nullopt;
    // Juz 1 stands when there is no current verse, when the verse has no division, or when the
    // divisions throw.
    int juz = 1;
    try {
        if (verse)
            if (const auto of = Divisions::of_running_program().of(verse->surah, verse->ayah))
                juz = of->juz;
    } catch (const std::exception &) {
    }
    start(tr("juz %1").arg(juz), int(download_rules::Scope::Kind::Juz), juz, juz);
}

void RecitersDialog::download_range()
{
    // The boxes may be filled in either order: from 30 to 5 becomes surahs 5 to 30.
    const int first = qMin(m_from->value(), m_to->value());
    const int last = qMax(m_from->value(), m_to->value());
    start(tr("surahs %1 to %2").arg(first).arg(last), int(download_rules::Scope::Kind::Surahs),
          first, last);
}

void RecitersDialog::download_all()
{
    start(tr("everything"), int(download_rules::Scope::Kind::All), 1, 114);
}

void RecitersDialog::pause_or_resume()
{
    RecitationDownload &engine = m_downloads.engine();
    // With no download running there is nothing to toggle. The engine's own paused state decides
    // the direction, so this dialog keeps no flag that could drift from it.
    if (!engine.is_running())
        return;
    if (engine.is_paused())
        engine.resume();
    else
        engine.pause();
    update_buttons();
}

void RecitersDialog::cancel_download()
{
    m_downloads.engine().cancel();
    update_buttons();
}

void RecitersDialog::delete_selected()
{
    const QString reciter = selected_reciter();
    if (reciter.isEmpty())
        return;
    // Only the reciter being fetched is protected, as the engine is still writing to that folder.
    // The others can be deleted during a download.
    if (m_downloads.running() && m_downloads.reciter() == reciter) {
        UserPrompt::warning(this, tr("Reciters"),
                            tr("This reciter is being downloaded; cancel the download first."));
        return;
    }
    const QString folder = ReciterDownloads::folder_of(reciter);
    // No is the default answer, so pressing Enter by habit deletes nothing.
    const QMessageBox::StandardButton answer = UserPrompt::question(
        this, tr("Delete Recitation"), tr("Delete every file of this reciter in %1?").arg(folder),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Removes the whole folder with whatever is in it. Qt goes on past a file it cannot delete and
    // returns false at the end, so part of the folder may be gone when the warning appears.
    if (!QDir(folder).removeRecursively())
        UserPrompt::warning(this, tr("Reciters"),
                            tr("Not every file in %1 could be deleted.").arg(folder));
    refresh();
}

void RecitersDialog::choose_root()
{
    // A running download writes into a folder under the old root, so the root must not change
    // beneath it.
    if (m_downloads.running()) {
        UserPrompt::warning(this, tr("Reciters"),
                            tr("A download is running; wait for it or cancel it first."));
        return;
    }
    // Read before the setting changes, because the move, the check of the new folder and the
    // messages all need the old place.
    const QString old_root = reciter_folder::root();
    const std::optional<QString> chosen
        = UserPrompt::get_directory(this, tr("Reciters' folder"), old_root);
    if (!chosen)
        return;
    const QString new_root = QFileInfo(*chosen).absoluteFilePath();
    // A returned text is the reason why this pair of folders is not accepted; no value means the
    // change may go on.
    if (const std::optional<QString> why = root_move::refusal(old_root, new_root)) {
        UserPrompt::warning(this, tr("Reciters"), *why);
        return;
    }
    const QMessageBox::StandardButton answer = UserPrompt::question_labelled(
        this, tr("Reciters' folder"),
        tr("Move the reciters' files from %1 to %2, or leave them where they are?")
            .arg(old_root, new_root),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
        {{QMessageBox::Yes, tr("Move them")}, {QMessageBox::No, tr("Leave them")}});
    // Cancelling leaves both the files and the setting as they were. Only the two labelled answers
    // go further.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    // Stays empty when the files are left where they are, so neither of the closing messages
    // appears in that case.
    root_move::Result all;
    if (answer == QMessageBox::Yes) {
        // Only the folders of shipped reciters are moved; anything else under the old root stays
        // there. The results are added up for one message at the end.
        for (const Reciter &r : reciters::shipped()) {
            const root_move::Result one = root_move::move_folder(QDir(old_root).filePath(r.folder),
                                                                 QDir(new_root).filePath(r.folder));
            all.moved += one.moved;
            all.kept += one.kept;
            all.failed += one.failed;
        }
    }
    // Stored after the move, and even when some files stayed behind: the new root then applies and
    // the warning below says how many are still in the old one.
    m_settings->set(QStringLiteral("Recitation/Root"), new_root);
    const QString audio = m_settings->value(QStringLiteral("AudioDirectory")).toString();
    const QString followed = root_move::followed(audio, old_root, new_root);
    // The recitation folder is a setting of its own, so a new root does not change it by itself.
    // It is written only when the path really differs.
    if (followed != audio)
        m_settings->set_audio_directory(followed);
    refresh();
    // With 100 moved, 2 failed and 3 kept, the warning names all three numbers. The two paths go
    // in through one arg() call, so a percent sign in the first cannot be taken for the second's
    // placeholder.
    if (!all.failed.isEmpty() || !all.kept.isEmpty())
        UserPrompt::warning(
            this, tr("Reciters"),
            tr("%1 files moved. %2 could not be moved and %3 were already in %4; they are still "
               "in %5.")
                .arg(all.moved)
                .arg(all.failed.size())
                .arg(all.kept.size())
                .arg(new_root, old_root));
    else if (answer == QMessageBox::Yes)
        m_progress->setText(tr("%1 files moved to %2.").arg(all.moved).arg(new_root));
}

void RecitersDialog::show_progress(const DownloadProgress &p)
{
    // A total of 0 becomes a range of 0 to 1, which keeps the bar from turning into a busy
    // indicator. The range is set on each report, as every download has its own total.
    m_bar->setRange(0, qMax(1, p.files_total));
    m_bar->setValue(p.files_done);
    m_progress->setText(download_texts::progress_text(p.files_done, p.files_total, p.bytes_done,
                                                      p.bytes_per_second, p.seconds_left));
}

void RecitersDialog::show_finished(const DownloadOutcome &outcome)
{
    switch (outcome.end) {
    case DownloadOutcome::End::Complete:
        m_progress->setText(tr("Done: %1 files stored.").arg(outcome.stored));
        // Filled to its maximum explicitly, so a download that had nothing to fetch also ends with
        // a full bar.
        m_bar->setValue(m_bar->maximum());
        break;
    case DownloadOutcome::End::SomeMissing:
        m_progress->setText(tr("Done: %1 files stored, %2 not on the server.")
                                .arg(outcome.stored)
                                .arg(outcome.missing.size()));
        break;
    case DownloadOutcome::End::Failed:
        // Gives the full count but only the first three entries: with ten failures the text says
        // 10 and lists 3. mid() returns what there is when the list is shorter.
        m_progress->setText(tr("%1 files could not be fetched: %2")
                                .arg(outcome.failed.size())
                                .arg(outcome.failed.mid(0, 3).join(QStringLiteral("; "))));
        break;
    case DownloadOutcome::End::DiskError:
        m_progress->setText(outcome.message);
        break;
    case DownloadOutcome::End::Cancelled:
        m_progress->setText(tr("Cancelled: %1 files stored.").arg(outcome.stored));
        break;
    }
    // Files may have been stored however the download ended, so the table is counted again in all
    // five cases.
    refresh();
    update_buttons();
}

void RecitersDialog::update_buttons()
{
    const RecitationDownload &engine = m_downloads.engine();
    const bool running = engine.is_running();
    const bool any = !selected_reciter().isEmpty();
    // A second download cannot run beside the first, so these buttons need both a selected reciter
    // and an idle engine.
    for (QPushButton *b : qAsConst(m_download_buttons))
        b->setEnabled(any && !running);
    m_use->setEnabled(any);
    // Stays usable during a download; delete_selected() itself turns down the one reciter being
    // fetched.
    m_delete->setEnabled(any);
    m_pause->setEnabled(running);
    m_cancel->setEnabled(running);
    // The paused state counts only while a download runs, so the label goes back to "Pause" once
    // it has ended.
    m_pause->setText(running && engine.is_paused() ? tr("Resume") : tr("Pause"));
}
