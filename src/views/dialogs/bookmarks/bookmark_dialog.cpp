/*
 * Shows the bookmarks in a list that grows by chunks and keeps the store, the list and a stack of
 * deletions in step. load_bookmarks() fills the model from the store at each show, and scrolling
 * exposes further rows. eventFilter() catches keys pressed on the list, key_command() names their
 * command, and the methods behind the buttons and the double click carry it out. A deletion goes
 * to the store first, then leaves the model and is pushed on m_deleted; undo_remove() writes the
 * last one back and reads the list again.
 */
#include "views/dialogs/bookmarks/bookmark_dialog.h"

#include "models/bookmark_model.h"
#include "models/database/db_manager.h"
#include "views/bookmarks_delegate.h"
#include "views/user_prompt.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Only marked for translation here and looked up by tr() at each use, since a call at static
// initialisation would come before any translator is installed.
const char *const kTitle = QT_TRANSLATE_NOOP("BookmarkDialog", "الآيات المرجعية");

} // namespace

BookmarkDialog::BookmarkDialog(DbManager &db, const SearchEngine &engine,
                               std::function<void()> load_selected_bookmark, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_engine(engine)
    , m_load_selected_bookmark(std::move(load_selected_bookmark))
{
    setWindowTitle(tr(kTitle));
    resize(600, 400);
    // The main window stays usable while the list is open, so verses can be opened one after
    // another.
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    list_view = new QListView(this);
    model = new BookmarkModel(this);
    delegate = new BookMarksDelegate(list_view);
    list_view->setModel(model);
    list_view->setItemDelegate(delegate);
    list_view->setSelectionMode(QAbstractItemView::SingleSelection);
    list_view->setFocusPolicy(Qt::StrongFocus);
    list_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_view->verticalScrollBar()->setSingleStep(20);
    // Every row is the same two lines, so the list measures one row instead of all of them
    // each time a chunk arrives; with thousands of rows that is what keeps it responsive.
    list_view->setUniformItemSizes(true);
    list_view->setStyleSheet(list_style(QStringLiteral("palette(highlight)")));
    // The filter sees a key press before the list does, so the list's own handling cannot take
    // Return or Delete first.
    list_view->installEventFilter(this);
    layout->addWidget(list_view);
    status_label = new QLabel(this);
    status_label->setObjectName(QStringLiteral("bookmark_status"));
    layout->addWidget(status_label);

    auto *buttons = new QHBoxLayout;
    remove_button = new QPushButton(tr("حذف المحدد"), this);
    undo_button = new QPushButton(tr("تراجع عن الحذف"), this);
    undo_button->setToolTip(tr("Ctrl+Z: يعيد آخر مرجعية حُذفت منذ فتح النافذة"));
    undo_button->setEnabled(false);
    close_button = new QPushButton(tr("إغلاق"), this);
    // Return belongs to the list (it opens the verse), not to a default button.
    remove_button->setAutoDefault(false);
    undo_button->setAutoDefault(false);
    close_button->setAutoDefault(false);
    buttons->addWidget(remove_button);
    buttons->addWidget(undo_button);
    buttons->addStretch();
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    connect(remove_button, &QPushButton::clicked, this, &BookmarkDialog::remove_selected);
    connect(undo_button, &QPushButton::clicked, this, [this] { undo_remove(); });
    // Hiding leads to hideEvent(), which ends the chance to undo; the dialog object stays for the
    // next show.
    connect(close_button, &QPushButton::clicked, this, &QDialog::hide);
    connect(list_view, &QAbstractItemView::doubleClicked, this, &BookmarkDialog::load_and_close);
    connect(list_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &BookmarkDialog::check_scroll_position);

    list_view->setFocus();
}

QString BookmarkDialog::list_style(const QString &selection)
{
    return QStringLiteral("QListView { show-decoration-selected: 1; }"
                          "QListView::item { padding-right: 25px; }"
                          "QListView::item:selected { background: %1;"
                          " color: palette(highlighted-text); }"
                          "QScrollBar:vertical { width: 12px; }")
        .arg(selection);
}

void BookmarkDialog::set_selection_colour(const QString &colour)
{
    // "palette(highlight)" in the list's own sheet is the style's blue, not the dark window's
    // selection: the colour is named outright.
    const QString style = list_style(colour);
    // Setting a style sheet makes Qt style the widget afresh, so an unchanged one is not set
    // again.
    if (list_view->styleSheet() != style)
        list_view->setStyleSheet(style);
}

bool BookmarkDialog::load_bookmarks()
{
    // Read into a local first: if the store throws, the model has not been touched and the rows on
    // screen stay.
    BookmarkRecords bookmarks;
    try {
        bookmarks = m_db.get_all_bookmarks(m_engine);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error loading bookmarks:" << e.what();
        report(tr("تعذر تحميل الآيات المرجعية: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    model->load_bookmarks(bookmarks);
    return true;
}

void BookmarkDialog::check_scroll_position()
{
    // Runs at each movement of the scroll bar, not just at its end, and does nothing once all rows
    // are exposed.
    if (model->loaded_count() < model->bookmarks().size())
        model->load_next_chunk();
}

void BookmarkDialog::load_and_close()
{
    // On an empty list there is no current bookmark, so a double click or Return does nothing. The
    // dialog is not hidden here.
    if (m_load_selected_bookmark && current_bookmark())
        m_load_selected_bookmark();
}

std::optional<BookmarkRecord> BookmarkDialog::current_bookmark() const
{
    const QModelIndex index = list_view->currentIndex();
    if (!index.isValid())
        return std::nullopt;
    return model->bookmark_at(index.row());
}

void BookmarkDialog::remove_selected()
{
    QModelIndexList selected = list_view->selectionModel()->selectedRows();
    // Rows go from the bottom up because these indexes do not follow changes in the model. With
    // rows 2 and 5, removing 2 first would turn row 5 into row 4, and the second removal would hit
    // the wrong one.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() > b.row(); });
    for (const QModelIndex &index : qAsConst(selected)) {
        const std::optional<BookmarkRecord> bookmark = model->bookmark_at(index.row());
        if (!bookmark)
            continue;
        bool deleted = false;
        try {
            deleted = m_db.delete_bookmark(bookmark->surah, bookmark->ayah);
        } catch (const std::exception &e) {
            qWarning().noquote() << "Error deleting bookmark:" << e.what();
            report(tr("تعذر حذف الآية المرجعية: %1").arg(QString::fromUtf8(e.what())));
            // The row the store refused stays in the list, as do those not yet reached; deletions
            // already made in this loop can still be undone.
            return;
        }
        // Done whether or not the store still had the bookmark, because in both cases it does not
        // have it now.
        model->remove_row(index.row());
        if (!deleted) {
            // Removed since the list was read (a restore, an import, another program): there
            // is nothing to take back, and an undo would bring back what was removed there.
            status_label->setText(tr("لم تعد هذه الإشارة محفوظة، فلم يُحذف شيء"));
            continue;
        }
        // No question before a deletion, so every one can be taken back.
        m_deleted.append(*bookmark);
        undo_button->setEnabled(true);
        status_label->setText(tr("حُذفت الإشارة — Ctrl+Z للتراجع"));
    }
}

bool BookmarkDialog::undo_remove()
{
    if (m_deleted.isEmpty())
        return false;
    // Copied here and taken off the stack only after the store has accepted it, so a failed undo
    // can be tried again.
    const BookmarkRecord bookmark = m_deleted.last();
    try {
        m_db.restore_bookmarks({bookmark});
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error restoring a bookmark:" << e.what();
        report(tr("تعذرت إعادة الآية المرجعية: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    m_deleted.removeLast();
    undo_button->setEnabled(!m_deleted.isEmpty());
    // The whole list is read again, so the verse returns at the place the store gives it. A
    // failure to read is reported there and does not change the result, since the bookmark is
    // already back.
    load_bookmarks();
    // Back in its place: the list shows it and makes it current.
    const BookmarkRecords &listed = model->bookmarks();
    // `listed` holds all bookmarks, but the view has only the exposed rows. For row 120 with 50
    // exposed, chunks are added until at least 121 are, because row 120 does not exist while the
    // count is 120. The second condition ends the loop once everything is exposed.
    for (int row = 0; row < listed.size(); ++row) {
        if (listed.at(row).surah == bookmark.surah && listed.at(row).ayah == bookmark.ayah) {
            while (model->loaded_count() <= row && model->loaded_count() < listed.size())
                model->load_next_chunk();
            list_view->setCurrentIndex(model->index(row));
            list_view->scrollTo(model->index(row));
            break;
        }
    }
    // Ctrl+Z is mentioned only while an earlier deletion is left to bring back.
    status_label->setText(m_deleted.isEmpty() ? tr("أُعيدت الإشارة")
                                              : tr("أُعيدت الإشارة — Ctrl+Z لإعادة ما قبلها"));
    return true;
}

void BookmarkDialog::hideEvent(QHideEvent *event)
{
    // What was deleted while the window was open is for good once it closes (a minimised
    // window, hidden by the system, is still open).
    if (!event->spontaneous()) {
        // Stack, button and status line are reset together, so the button is never enabled with
        // nothing to undo.
        m_deleted.clear();
        undo_button->setEnabled(false);
        status_label->clear();
    }
    QDialog::hideEvent(event);
}

void BookmarkDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // There is no test for spontaneous() here, so a show that comes from the system also reads the
    // list again and goes back to the first row.
    load_bookmarks();
    if (model->rowCount() > 0)
        list_view->setCurrentIndex(model->index(0));
}

// Only names the command and runs nothing, which lets eventFilter() and keyPressEvent() share one
// set of keys.
QString BookmarkDialog::key_command(QObject *watched, const QKeyEvent &key) const
{
    if (watched != list_view)
        return {};
    // Modifiers must match exactly, so Ctrl+Shift+Z is not an undo. The keys below are matched
    // whatever the modifiers, which matters for the keypad's Enter, as it arrives with a keypad
    // modifier.
    if (key.key() == Qt::Key_Z && key.modifiers() == Qt::ControlModifier)
        return QStringLiteral("undo_remove");
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("load_selected_bookmark");
    case Qt::Key_Delete:
        return QStringLiteral("remove_selected");
    default:
        return {};
    }
}

bool BookmarkDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the key press here, so the list does not act on it as well. Keys without
    // a command go on to the list.
    if (event->type() == QEvent::KeyPress) {
        const QString command = key_command(watched, *static_cast<QKeyEvent *>(event));
        if (command == u"load_selected_bookmark") {
            load_and_close();
            return true;
        }
        if (command == u"remove_selected") {
            remove_selected();
            return true;
        }
        if (command == u"undo_remove") {
            undo_remove();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BookmarkDialog::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Z from the buttons too, where the focus is after clicking «حذف المحدد».
    if (key_command(list_view, *event) == u"undo_remove") {
        undo_remove();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Store failures while reading, deleting and undoing are all told through here, under the window's
// own title.
void BookmarkDialog::report(const QString &text)
{
    UserPrompt::information(this, tr(kTitle), text);
}
