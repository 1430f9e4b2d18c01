/*
 * Fills a table with the automatic backups and restores the one the reader picks. load_backups()
 * reads the list into m_backups, and table row n stands for entry n of it, so update_buttons() and
 * restore_selected() find a backup by its row number. The restore button, a double click and Enter
 * on a row all run restore_selected(), which checks the row, asks the reader, lets before_restore
 * object and only then replaces the store. The list is read again after a success and after a
 * failure alike.
 */
#include "views/dialogs/backups/backup_restore_dialog.h"

#include "views/user_prompt.h"
#include "views/widgets/item_view_keys.h"

#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// An absent count becomes a dash, so it cannot be mistaken for a counted zero, which is printed as
// a number.
QString count_text(const std::optional<int> &count)
{
    return count ? QLocale().toString(*count) : QStringLiteral("–");
}

} // namespace

BackupRestoreDialog::BackupRestoreDialog(const QString &data_folder, QWidget *parent)
    : QDialog(parent), m_store_backups(data_folder)
{
    setWindowTitle(tr("Restore from automatic backup"));
    setMinimumSize(640, 320);
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        tr("A backup of your notes, courses, bookmarks, pinned verses and dictionary is made "
           "at start once a day; the newest %1 are kept. Restoring one replaces what you have "
           "now, which is first saved as one more backup.")
            .arg(StoreBackups::keep_count),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    // The column order is that of `cells` in load_backups(), which also aligns by column number; a
    // new column has to be added in both places.
    table = new QTableWidget(0, 6, this);
    table->setHorizontalHeaderLabels({tr("Date and time"), tr("Size"), tr("Notes"), tr("Courses"),
                                      tr("Bookmarks"), tr("Dictionary words")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    // Tab leaves the table for Restore… and Close; Enter on a row restores it, after the
    // question.
    ItemViewKeys::keep(table, [this] { restore_selected(); });
    layout->addWidget(table, 1);
    empty_label = new QLabel(tr("There is no automatic backup yet."), this);
    layout->addWidget(empty_label);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    restore_button = new QPushButton(tr("Restore…"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them instead of acting on the row.
    restore_button->setAutoDefault(false);
    close_button = new QPushButton(tr("Close"), this);
    close_button->setAutoDefault(false);
    buttons->addWidget(restore_button);
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    connect(restore_button, &QPushButton::clicked, this, [this] { restore_selected(); });
    connect(close_button, &QPushButton::clicked, this, &QDialog::accept);
    connect(table, &QTableWidget::itemSelectionChanged, this, &BackupRestoreDialog::update_buttons);
    connect(table, &QTableWidget::cellDoubleClicked, this, [this] { restore_selected(); });
    // Comes last because it fills the table, shows or hides the label and sets the restore
    // button's first state.
    load_backups();
}

void BackupRestoreDialog::load_backups()
{
    m_backups = m_store_backups.list();
    // Going through zero rows discards the old items and their selection, so nothing chosen in the
    // previous list carries over.
    table->setRowCount(0);
    table->setRowCount(m_backups.size());
    const QLocale locale;
    for (int row = 0; row < m_backups.size(); ++row) {
        const StoreBackupInfo &info = m_backups.at(row);
        // For a backup with an error, the last cell holds the error text in place of the word
        // count.
        const QStringList cells{
            info.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            locale.formattedDataSize(info.size),
            count_text(info.notes),
            count_text(info.courses),
            count_text(info.bookmarks),
            info.error.isEmpty() ? count_text(info.words)
                                 : tr("cannot be read: %1").arg(info.error),
        };
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            // Numbers go to the right: columns 1 to 4 in each row, column 5 only when it holds a
            // count. The date and an error text keep the default alignment.
            if (column > 0 && (column < 5 || info.error.isEmpty()))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Cells of an unreadable backup cannot be selected, and with nothing selected
            // restore_selected() returns before asking.
            if (!info.error.isEmpty())
                item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            table->setItem(row, column, item);
        }
    }
    empty_label->setVisible(m_backups.isEmpty());
    table->setVisible(!m_backups.isEmpty());
    // The newest readable backup is the likely choice.
    for (int row = 0; row < m_backups.size(); ++row) {
        // If entry 0 has an error and entry 1 has none, row 1 is selected. If none can be read,
        // nothing is selected and the restore button stays off.
        if (m_backups.at(row).error.isEmpty()) {
            table->selectRow(row);
            break;
        }
    }
    // Called outright because the selection signal does not come when nothing was selected, as
    // with an empty list.
    update_buttons();
}

void BackupRestoreDialog::update_buttons()
{
    // m_backups is replaced before the table is refilled, so the row is checked against its size
    // before it is used as an index.
    const int row = table->currentRow();
    restore_button->setEnabled(!table->selectedItems().isEmpty() && row >= 0
                               && row < m_backups.size() && m_backups.at(row).error.isEmpty());
}

bool BackupRestoreDialog::restore_selected()
{
    const int row = table->currentRow();
    if (table->selectedItems().isEmpty() || row < 0 || row >= m_backups.size())
        return false;
    // A copy, because the question and before_restore run before the path is used, and
    // load_backups() would replace the list a reference points into.
    const StoreBackupInfo info = m_backups.at(row);
    const QString when = info.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const auto answer = UserPrompt::question(
        this, tr("Restore from automatic backup"),
        tr("Replace your notes, courses, bookmarks, pinned verses and dictionary with the "
           "backup of %1?\n\nWhat you have now is first saved as one more backup.")
            .arg(when));
    if (answer != QMessageBox::Yes)
        return false;
    // Runs after the confirmation, so answering no leaves unsaved work alone. With no callback
    // set, the restore goes ahead.
    if (before_restore && !before_restore())
        return false;
    try {
        const QString saved = m_store_backups.restore(info.path);
        // Sent before the message, so directly connected receivers have already read the restored
        // data when it appears.
        emit restored();
        load_backups();
        UserPrompt::information_detail(
            this, tr("Restore from automatic backup"),
            tr("The backup of %1 was restored.").arg(when),
            saved.isEmpty()
                ? QString()
                : tr("What you had before was saved as %1.").arg(QDir::toNativeSeparators(saved)));
        return true;
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error restoring a backup:" << e.what();
        UserPrompt::critical(
            this, tr("Restore from automatic backup"),
            tr("The backup could not be restored:\n%1").arg(QString::fromUtf8(e.what())));
        load_backups();
        return false;
    }
}
