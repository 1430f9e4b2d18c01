/*
 * Works out which verse of the list the reader is at, telling rows the reader picked from rows the
 * program made current. The event filter raises a flag around each key or click, current_changed()
 * reads it to record or drop a chosen pinned verse, and verse() weighs that choice whenever asked.
 * The view needs its model beforehand, since the connections go to the model and selection model
 * it has at construction.
 */
#include "views/reading_row.h"

#include "models/listing/followed_row.h"
#include "models/listing/verse_rows.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QTimer>

namespace {

VerseResult record_at(const QAbstractItemModel *model, int row)
{
    return verse_at(model->index(row, 0)).value_or(VerseResult());
}

} // namespace

ReadingRow::ReadingRow(QListView *view, QObject *parent) : QObject(parent), m_view(view)
{
    view->installEventFilter(this);
    // Key presses reach the view itself, mouse presses its viewport, so both are watched.
    view->viewport()->installEventFilter(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ReadingRow::current_changed);
    QAbstractItemModel *model = view->model();
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_chosen_pinned.reset();
        emit changed();
    });
    // The first row of the text may arrive with a later batch.
    connect(model, &QAbstractItemModel::rowsInserted, this, &ReadingRow::changed);
}

bool ReadingRow::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The list handles the event right after this filter; a current row it makes then is
        // the reader's choice.
        if (!m_reader_input) {
            m_reader_input = true;
            // Runs once control is back in the event loop, after the list has handled the event.
            QTimer::singleShot(0, this, [this] { m_reader_input = false; });
        }
        break;
    default:
        break;
    }
    return false;
}

void ReadingRow::current_changed()
{
    if (m_reader_input) {
        const QModelIndex current = m_view->currentIndex();
        const VerseResult row = verse_at(current).value_or(VerseResult());
        if (current.isValid() && row.is_pinned)
            m_chosen_pinned = VerseRef{row.surah, row.ayah};
        else
            m_chosen_pinned.reset();
    }
    emit changed();
}

void ReadingRow::set_chosen_pinned(const std::optional<VerseRef> &verse)
{
    m_chosen_pinned = verse;
    emit changed();
}

std::optional<VerseResult> ReadingRow::verse() const
{
    const QAbstractItemModel *model = m_view->model();
    if (!model)
        return std::nullopt;
    const QModelIndex current = m_view->currentIndex();
    bool chosen = false;
    if (current.isValid() && m_chosen_pinned) {
        const VerseResult row = record_at(model, current.row());
        // The choice is a verse, not a row number: with 2:255 chosen, its pinned copy counts as
        // chosen, its row in the listed text does not.
        chosen = row.is_pinned && *m_chosen_pinned == VerseRef{row.surah, row.ayah};
    }
    // Without a current row, -1 is passed.
    const std::optional<int> row
        = followed_row(model->rowCount(), current.isValid() ? current.row() : -1, chosen,
                       [model](int r) { return record_at(model, r).is_pinned; });
    if (!row)
        return std::nullopt;
    return record_at(model, *row);
}
