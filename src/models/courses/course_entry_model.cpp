/*
 * Keeps a flat list of course entries for a Qt view, each row pairing the stored JSON with the
 * text shown for it. Loading fills the rows in one reset, later edits go through the row methods,
 * and entries() hands the JSON back in row order. Structural changes to m_rows sit between the
 * matching begin and end calls, and changed values are followed by dataChanged, so views stay in
 * step. A drag writes row numbers in mimeData, and dropMimeData turns them into single-row calls
 * to moveRows.
 */
#include "models/courses/course_entry_model.h"

#include "models/courses/course_entry.h"

#include <QDataStream>
#include <QMimeData>

#include <algorithm>

namespace {

const QString kRowsMime = QStringLiteral("application/x-nurvelo-course-rows");

} // namespace

CourseEntryModel::CourseEntryModel(QObject *parent) : QAbstractListModel(parent) { }

int CourseEntryModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent reports zero rows.
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant CourseEntryModel::data(const QModelIndex &index, int role) const
{
    // Turns away indexes of another model, rows out of range and child indexes, so the at() below
    // stays within bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return row.display;
    if (role == EntryRole)
        return QVariant(row.entry);
    return {};
}

bool CourseEntryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    Row &row = m_rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        row.display = value.toString();
    else if (role == EntryRole)
        row.entry = value.toJsonValue();
    else
        return false;
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags CourseEntryModel::flags(const QModelIndex &index) const
{
    // Rows take no drops themselves: a drop lands between rows, never on one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

bool CourseEntryModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size())
        return false;
    // Qt takes the last row inclusively: row 2 with count 3 announces rows 2 to 4.
    beginRemoveRows({}, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    return true;
}

bool CourseEntryModel::moveRows(const QModelIndex &source_parent, int source_row, int count,
                                const QModelIndex &destination_parent, int destination_child)
{
    // destination_child counts in the list as it is before the move. A target from source_row to
    // source_row + count would leave the order unchanged and is refused here.
    if (source_parent.isValid() || destination_parent.isValid() || count <= 0 || source_row < 0
        || source_row + count > m_rows.size() || destination_child < 0
        || destination_child > m_rows.size()
        || (destination_child >= source_row && destination_child <= source_row + count))
        return false;
    if (!beginMoveRows({}, source_row, source_row + count - 1, {}, destination_child))
        return false;
    const QVector<Row> moving = m_rows.mid(source_row, count);
    m_rows.erase(m_rows.begin() + source_row, m_rows.begin() + source_row + count);
    // Taking the block out shifts later rows down by count. Moving rows 1 and 2 of A B C D E to 4
    // leaves A D E, and inserting at 4 - 2 = 2 gives A D B C E.
    const int insert_at
        = destination_child > source_row ? destination_child - count : destination_child;
    for (int i = 0; i < moving.size(); ++i)
        m_rows.insert(insert_at + i, moving.at(i));
    endMoveRows();
    return true;
}

Qt::DropActions CourseEntryModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList CourseEntryModel::mimeTypes() const
{
    return {kRowsMime};
}

QMimeData *CourseEntryModel::mimeData(const QModelIndexList &indexes) const
{
    // A drag carries the rows' numbers and the model it came from: rows only move inside the
    // list they belong to, and a move keeps each entry exactly as it is.
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    // The pointer serves as an identity that dropMimeData compares; it is not dereferenced there.
    stream << quintptr(this);
    for (const QModelIndex &index : indexes) {
        if (index.isValid())
            stream << qint32(index.row());
    }
    // Ownership passes to the caller, as Qt expects of mimeData.
    auto *mime = new QMimeData;
    mime->setData(kRowsMime, encoded);
    return mime;
}

bool CourseEntryModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                       const QModelIndex &parent) const
{
    return data && data->hasFormat(kRowsMime) && action == Qt::MoveAction && !parent.isValid();
}

bool CourseEntryModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                    const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, 0, parent))
        return false;
    QDataStream stream(data->data(kRowsMime));
    quintptr source = 0;
    stream >> source;
    // Row numbers mean something only in the list that wrote them, so the drag of another model
    // ends here.
    if (source != quintptr(this))
        return false;
    // Each move renumbers other rows, so the dragged rows are held as persistent indexes, which Qt
    // updates during moveRows.
    QVector<QPersistentModelIndex> moving;
    while (!stream.atEnd()) {
        qint32 r = 0;
        stream >> r;
        if (r >= 0 && r < m_rows.size())
            moving.append(QPersistentModelIndex(index(r)));
    }
    std::sort(moving.begin(), moving.end());
    // The target is remembered as the row it stands before, since its number shifts too. A row of
    // -1 or past the last row leaves it invalid, which stands for the end of the list.
    const QPersistentModelIndex before
        = row >= 0 && row < m_rows.size() ? index(row) : QModelIndex();
    for (const QPersistentModelIndex &from : qAsConst(moving)) {
        // Read afresh for each row: dragging A and C of A B C D E before E gives B C D A E, then B
        // D A C E.
        const int destination = before.isValid() ? before.row() : int(m_rows.size());
        moveRows({}, from.row(), 1, {}, destination);
    }
    // The rows are moved already: the view must not remove the originals as after a copy.
    return false;
}

QString CourseEntryModel::loaded_display_text(const QJsonValue &entry)
{
    // A bare JSON string is shown as itself; other values that are no entry get an empty text.
    const std::optional<QJsonObject> object = course_entry_object(entry);
    if (!object)
        return entry.isString() ? entry.toString() : QString();
    return course_string(object->value(QStringLiteral("text")));
}

void CourseEntryModel::set_entries(const QJsonArray &entries)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(entries.size());
    for (const QJsonValue &entry : entries)
        m_rows.append(Row{entry, loaded_display_text(entry)});
    endResetModel();
}

QJsonArray CourseEntryModel::entries() const
{
    QJsonArray out;
    for (const Row &row : m_rows)
        out.append(row.entry);
    return out;
}

QJsonValue CourseEntryModel::entry(int row) const
{
    // A row out of range gives a null JSON value, so callers need not check first.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).entry : QJsonValue();
}

QString CourseEntryModel::display_text(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).display : QString();
}

void CourseEntryModel::insert_entry(int row, const QJsonValue &entry, const QString &display)
{
    // Rows out of range are pulled in: with five rows, -1 inserts at the top and 99 appends.
    row = std::clamp(row, 0, int(m_rows.size()));
    beginInsertRows({}, row, row);
    m_rows.insert(row, Row{entry, display});
    endInsertRows();
}

void CourseEntryModel::set_entry(int row, const QJsonValue &entry, const QString &display)
{
    // Unlike insert_entry, this ignores a row out of range, as there is nothing to replace.
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = Row{entry, display};
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole, EntryRole});
}

void CourseEntryModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}
