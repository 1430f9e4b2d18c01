/*
 * Builds the start-up message about a damaged store and turns the reader's answer into a Choice.
 * The constructor takes its facts from its arguments and opens no file. The three buttons and
 * Ctrl+Q all go through choose(), which records the answer and closes the dialog, after which the
 * caller reads choice(). Escape or the window's close button does not pass through choose() and
 * leaves the initial value, Quit.
 */
#include "views/dialogs/backups/damaged_store_dialog.h"

#include "views/main_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

DamagedStoreDialog::DamagedStoreDialog(const QString &store_path, const QString &problem,
                                       const std::optional<StoreBackupInfo> &newest, bool dark,
                                       QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Nurvelo: your data file is damaged"));
    // There is no main window yet whose look a child would take.
    setStyleSheet(main_window_style_sheet(dark));
    setMinimumWidth(560);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    // Shown to the reader as a pattern; no file name is made here. It stays outside tr(), so a
    // translation cannot alter it.
    const QString damaged_name = QStringLiteral("quran_notes.damaged-YYYYMMDD-HHMMSS.db");
    // One arg() call with three values fills the markers in a single pass. With chained calls, a
    // folder named "%2" in the path would itself be replaced by the next value.
    message_label = new QLabel(
        tr("The file that holds your notes, courses, bookmarks, pinned verses and dictionary "
           "failed its check when Nurvelo started, so it was not opened:\n\n%1\n\n%2\n\n"
           "Restoring a backup or starting with a new file keeps the damaged file, unchanged, "
           "in the same folder as %3.")
            .arg(QDir::toNativeSeparators(store_path), problem, damaged_name),
        this);
    message_label->setWordWrap(true);
    // Lets the reader copy the path and the problem text.
    message_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(message_label, 1);
    layout->addLayout(top);

    restore_button = new QPushButton(this);
    auto *backup_label = new QLabel(this);
    backup_label->setWordWrap(true);
    if (newest) {
        const QLocale locale;
        restore_button->setText(
            tr("Restore the automatic backup of %1")
                .arg(newest->time.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        // A count the backup does not have is shown here as 0.
        backup_label->setText(
            tr("It holds %1 notes, %2 courses, %3 bookmarks and %4 dictionary words.")
                .arg(locale.toString(newest->notes.value_or(0)),
                     locale.toString(newest->courses.value_or(0)),
                     locale.toString(newest->bookmarks.value_or(0)),
                     locale.toString(newest->words.value_or(0))));
    } else {
        restore_button->setText(tr("Restore the newest automatic backup"));
        // The button stays visible but cannot be pressed, so RestoreNewest is only ever chosen
        // when `newest` was given.
        restore_button->setEnabled(false);
        backup_label->setText(tr("There is no automatic backup to restore."));
    }
    new_store_button = new QPushButton(tr("Start with a new, empty data file"), this);
    quit_button = new QPushButton(tr("Quit"), this);
    // An auto-default button becomes the default while it has the focus. With that off, Enter
    // still means Quit after the reader has tabbed to another button.
    for (QPushButton *button : {restore_button, new_store_button, quit_button})
        button->setAutoDefault(false);
    layout->addWidget(restore_button);
    layout->addWidget(backup_label);
    layout->addWidget(new_store_button);
    layout->addWidget(quit_button);
    // Enter must not replace anything: the harmless choice is the default.
    quit_button->setDefault(true);
    connect(restore_button, &QPushButton::clicked, this, [this] { choose(Choice::RestoreNewest); });
    connect(new_store_button, &QPushButton::clicked, this, [this] { choose(Choice::NewStore); });
    connect(quit_button, &QPushButton::clicked, this, [this] { choose(Choice::Quit); });
    // The program's quit key, as in its other windows (there is no window behind this one yet).
    auto *quit_key = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    connect(quit_key, &QShortcut::activated, this, [this] { choose(Choice::Quit); });
}

// The answer is stored before the dialog closes, so choice() is right as soon as exec() returns.
// The dialog's result is Rejected for Quit and Accepted for both other choices, so only choice()
// tells those two apart.
void DamagedStoreDialog::choose(Choice choice)
{
    m_choice = choice;
    if (choice == Choice::Quit)
        reject();
    else
        accept();
}
