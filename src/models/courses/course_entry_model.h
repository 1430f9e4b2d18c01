#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QVector>

// The entries of the course on screen, one row each in course order. A row holds its entry as
// stored (the user data, Qt::UserRole, as a QJsonValue) and a display text that only sizes the
// row. Rows move by dragging inside the list; nothing is edited in place.
class CourseEntryModel final : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit CourseEntryModel(QObject *parent = nullptr);

    static constexpr int EntryRole = Qt::UserRole;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool moveRows(const QModelIndex &source_parent, int source_row, int count,
                  const QModelIndex &destination_parent, int destination_child) override;

    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // Replaces every row; the display text of a loaded entry is its `text` (empty for notes).
    void set_entries(const QJsonArray &entries);
    QJsonArray entries() const;
    QJsonValue entry(int row) const;
    QString display_text(int row) const;
    void insert_entry(int row, const QJsonValue &entry, const QString &display_text);
    void set_entry(int row, const QJsonValue &entry, const QString &display_text);
    void clear();

private:
    struct Row
    {
        QJsonValue entry;
        QString display;
    };
    static QString loaded_display_text(const QJsonValue &entry);

    QVector<Row> m_rows;
};
