/*
 * Carries the current verse and the selection both ways between a list view and the reading
 * session. Changes in the view's selection model go to the session tagged with origin List, and
 * the slots answering the session's signals drop that origin, so the list's own news stops there.
 * In the other direction a verse is turned into a row, and the selection model is changed with
 * m_applying set, which silences the handlers that would report it back. Both guards are needed:
 * the origin ends one loop, the flag the other.
 */
#include "views/reading/list_session_sync.h"

#include "models/listing/verse_rows.h"
#include "models/quran_model.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QSet>

#include <algorithm>

namespace {

// An index that stands for no verse gives nullopt, which the callers pass on as no current verse
// or leave out of the selection.
std::optional<VerseRef> verse_of(const QModelIndex &index)
{
    if (const std::optional<VerseResult> row = verse_at(index))
        return VerseRef{row->surah, row->ayah};
    return std::nullopt;
}

} // namespace

ListSessionSync::ListSessionSync(QListView *view, QuranListModel *model, ReadingSession *session,
                                 QObject *parent)
    : QObject(parent), m_view(view), m_model(model), m_session(session)
{
    // Taken once: giving the view another model later would replace its selection model and leave
    // these connections on the old one.
    QItemSelectionModel *selection = view->selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { current_row_changed(current); });
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) { rows_selected(selected); });
    connect(model, &QAbstractItemModel::modelReset, this, &ListSessionSync::list_reset);
    connect(session, &ReadingSession::current_verse_changed, this,
            &ListSessionSync::show_current_verse);
    connect(session, &ReadingSession::selection_changed, this, &ListSessionSync::show_selection);
}

void ListSessionSync::current_row_changed(const QModelIndex &current)
{
    if (!m_applying)
        m_session->set_current_verse(verse_of(current), ReadingSession::Origin::List);
}

// Rebuilds the whole selection in the order the verses were chosen. With 2:5, 2:3 in the session
// and 2:4 added, the loops append 2:5, 2:3, then 2:4, then all three by row; with repeats dropped,
// 2:5, 2:3, 2:4 remains.
void ListSessionSync::rows_selected(const QItemSelection &selected)
{
    if (m_applying)
        return;
    // The verses still selected keep their places; those just added follow, in row order.
    QVector<QModelIndex> now = m_view->selectionModel()->selectedIndexes().toVector();
    // A set, because a verse can be selected both in its pinned row and in the text; it stays
    // selected while either row is.
    QSet<VerseRef> selected_now;
    for (const QModelIndex &index : qAsConst(now)) {
        if (const std::optional<VerseRef> verse = verse_of(index))
            selected_now.insert(*verse);
    }
    QVector<VerseRef> ordered;
    ordered.reserve(selected_now.size());
    for (const VerseRef &verse : m_session->selection()) {
        if (selected_now.contains(verse))
            ordered.append(verse);
    }
    QModelIndexList added = selected.indexes();
    std::sort(added.begin(), added.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::sort(now.begin(), now.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    // Then any other selected row (the selection of a list just filled), in row order; the
    // session keeps each verse once.
    for (const QModelIndexList &rows : {added, QModelIndexList(now.cbegin(), now.cend())}) {
        for (const QModelIndex &index : rows) {
            const std::optional<VerseRef> verse = verse_of(index);
            if (verse && selected_now.contains(*verse))
                ordered.append(*verse);
        }
    }
    m_session->set_selection(ordered, ReadingSession::Origin::List);
}

// Qt clears a selection model on a model reset without emitting its change signals, so the session
// has to be told here.
void ListSessionSync::list_reset()
{
    if (m_applying)
        return;
    m_session->set_selection({}, ReadingSession::Origin::List);
    m_session->set_current_verse(verse_of(m_view->currentIndex()), ReadingSession::Origin::List);
}

int ListSessionSync::row_of(const VerseRef &verse) const
{
    // Looked at first so that a reader standing on a pinned copy is not moved to the same verse in
    // the text.
    if (verse_of(m_view->currentIndex()) == verse)
        return m_view->currentIndex().row();
    const VerseResults &rows = m_model->results();
    std::optional<int> row
        = row_of_verse(rows, verse.surah, verse.ayah, PinnedRows::Skip, m_model->rowCount());
    if (!row)
        row = row_of_verse(rows, verse.surah, verse.ayah, PinnedRows::Include, m_model->rowCount());
    return row.value_or(-1);
}

void ListSessionSync::show_current_verse(const std::optional<VerseRef> &verse,
                                         ReadingSession::Origin origin)
{
    if (origin == ReadingSession::Origin::List)
        return;
    const int row = verse ? row_of(*verse) : -1;
    const QModelIndex index = row >= 0 ? m_model->index(row) : QModelIndex();
    if (index == m_view->currentIndex())
        return;
    // setCurrentIndex emits currentChanged before it returns. Unguarded, a verse with no row here
    // would come back as nullopt and wipe the session's current verse.
    m_applying = true;
    // NoUpdate moves the current row and leaves the selected rows alone; those follow
    // selection_changed.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_applying = false;
    if (index.isValid())
        m_view->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void ListSessionSync::show_selection(const QVector<VerseRef> &verses, ReadingSession::Origin origin)
{
    if (origin == ReadingSession::Origin::List)
        return;
    QItemSelection rows;
    for (const VerseRef &verse : verses) {
        const int row = row_of(verse);
        // Verses without a row are passed over, so the list may show fewer than the session holds;
        // the flag below keeps that shorter set from being written back.
        if (row >= 0)
            rows.select(m_model->index(row), m_model->index(row));
    }
    m_applying = true;
    m_view->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    m_applying = false;
}
