#pragma once

#include "models/database/word_record.h"

#include <QColor>
#include <QMetaType>
#include <QStyledItemDelegate>

#include <optional>

Q_DECLARE_METATYPE(WordRecord)

// Paints the rows of the word dictionary's list: the word in bold Amiri on the right, on a
// background that alternates by row and follows the dialog's theme. A row without a word
// record is painted the default way.
class WordItemDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int row_height = 40;
    // The role under which a row carries its word record.
    static constexpr int record_role = Qt::UserRole;

    explicit WordItemDelegate(bool dark = false, QObject *parent = nullptr);

    bool is_dark_theme() const { return m_dark; }
    void set_dark_theme(bool dark) { m_dark = dark; }

    static std::optional<WordRecord> record_of(const QModelIndex &index);
    // The record in a row's data under record_role.
    static std::optional<WordRecord> record_of(const QVariant &value);

    struct RowColours
    {
        QColor background;
        QColor text;
    };
    // The colours of a row by its number (from 0) and selection, in the current theme.
    RowColours row_colours(int row, bool selected, const QPalette &palette) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_dark = false;
};
