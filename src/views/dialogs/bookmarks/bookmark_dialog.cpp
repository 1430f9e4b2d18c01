/*
 * Lists the bookmarked verses and lets the user open or delete them by mouse or keyboard. Each
 * show reads the records from the store into BookmarkModel, which exposes them in chunks as the
 * scroll bar moves. Keys pressed on the list reach eventFilter(), which asks key_command() for a
 * command name and runs the same methods as the mouse. Opening is left to the callback given to
 * the constructor, and deleting goes to the store first and to the model after it.
 */
#include "views/dialogs/bookmarks/bookmark_dialog.h"

#include "models/bookmark_model.h"
#include "models/database/db_manager.h"
#include "views/delegates.h"
#include "views/user_prompt.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// Only marks the text for translation; tr(kTitle) looks it up at run time. The context given here
// has to equal the class name, or that lookup finds nothing.
const char *const kTitle = QT_TRANSLATE_NOOP("BookmarkDialog", "الآيات المرجعية");

} // namespace

// The store and the search engine are kept as references and must outlive the dialog. The list
// stays empty until the first show, because nothing is loaded here.
BookmarkDialog::BookmarkDialog(DbManager &db, const SearchEngine &engine,
                               std::function<void()> load_selected_bookmark, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_engine(engine)
    , m_load_selected_bookmark(std::move(load_selected_bookmark))
{
    setWindowTitle(tr(kTitle));
    resize(600, 400);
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
    // Lets the dialog see the list's key presses before the list handles them.
    list_view->installEventFilter(this);
    layout->addWidget(list_view);

    auto *buttons = new QHBoxLayout;
    remove_button = new QPushButton(tr("حذف المحدد"), this);
    close_button = new QPushButton(tr("إغلاق"), this);
    // Return belongs to the list (it opens the verse), not to a default button.
    remove_button->setAutoDefault(false);
    close_button->setAutoDefault(false);
    buttons->addWidget(remove_button);
    buttons->addStretch();
    buttons->addWidget(close_button);
    layout->addLayout(buttons);

    connect(remove_button, &QPushButton::clicked, this, &BookmarkDialog::remove_selected);
    // Hiding keeps the dialog and its widgets for the next show, which loads the bookmarks again.
    connect(close_button, &QPushButton::clicked, this, &QDialog::hide);
    connect(list_view, &QAbstractItemView::doubleClicked, this, &BookmarkDialog::load_and_close);
    // Any movement of the scroll bar, up or down, asks for more rows, not only reaching the end.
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
    // Setting a style sheet makes Qt work out the widget's style again, so an unchanged colour is
    // skipped.
    if (list_view->styleSheet() != style)
        list_view->setStyleSheet(style);
}

// The records are read into a local list first, and the model is touched only after that succeeds;
// this is how a failed read leaves the shown rows alone.
bool BookmarkDialog::load_bookmarks()
{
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

// Compares the rows exposed so far with all records held: at 40 of 100 one more chunk is added, at
// 100 of 100 nothing happens.
void BookmarkDialog::check_scroll_position()
{
    if (model->loaded_count() < model->bookmarks().size())
        model->load_next_chunk();
}

// The callback takes no argument, so the current row must still be the wanted one when it runs. An
// unset callback is skipped because calling an empty std::function throws, and without a current
// row there is nothing to open.
void BookmarkDialog::load_and_close()
{
    if (m_load_selected_bookmark && current_bookmark())
        m_load_selected_bookmark();
}

// Goes by the current index, whereas remove_selected() goes by the selection.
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
    // Rows are removed from the bottom up, because each removal shifts the rows below it: with
    // rows 2 and 5 selected, removing 2 first would turn 5 into 4 and the stored index would point
    // at the wrong bookmark.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() > b.row(); });
    for (const QModelIndex &index : qAsConst(selected)) {
        const std::optional<BookmarkRecord> bookmark = model->bookmark_at(index.row());
        if (!bookmark)
            continue;
        // The store comes first: if it throws, the row stays in the list and the remaining ones
        // are not tried, so the list does not hide a bookmark that still exists.
        try {
            m_db.delete_bookmark(bookmark->surah, bookmark->ayah);
        } catch (const std::exception &e) {
            qWarning().noquote() << "Error deleting bookmark:" << e.what();
            report(tr("تعذر حذف الآية المرجعية: %1").arg(QString::fromUtf8(e.what())));
            return;
        }
        model->remove_row(index.row());
    }
}

void BookmarkDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    load_bookmarks();
    // Makes the first row current after each load, so that Return and Delete have a row to work on
    // at once. If the load failed, this applies to the rows kept from before.
    if (model->rowCount() > 0)
        list_view->setCurrentIndex(model->index(0));
}

// Only names the command and runs nothing; eventFilter() compares the name and acts, so a new key
// needs a change in both places.
QString BookmarkDialog::key_command(QObject *watched, const QKeyEvent &key) const
{
    if (watched != list_view)
        return {};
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
    if (event->type() == QEvent::KeyPress) {
        const QString command = key_command(watched, *static_cast<QKeyEvent *>(event));
        if (command == u"load_selected_bookmark") {
            load_and_close();
            // Returning true stops the event here; otherwise the list would handle the same key
            // press as well.
            return true;
        }
        if (command == u"remove_selected") {
            remove_selected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BookmarkDialog::report(const QString &text)
{
    UserPrompt::information(this, tr(kTitle), text);
}
