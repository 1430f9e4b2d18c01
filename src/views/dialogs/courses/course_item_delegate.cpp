#include "views/dialogs/courses/course_item_delegate.h"

#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/course_preview.h"
#include "models/search_engine.h"

#include "utils/theme.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// Where the preview line sits inside its row.
constexpr int kTextLeft = 40;
constexpr int kTextTop = 5;
constexpr int kTextNarrower = 45;
constexpr int kRowPadding = 4;

QRect text_rect(const QRect &row)
{
    return QRect(row.left() + kTextLeft, row.top() + kTextTop, row.width() - kTextNarrower,
                 row.height());
}

// A note by its `user_data` kind, falling back to the kind under `data`.
bool painted_as_note(const QJsonObject &entry)
{
    // A missing or non-object "user_data" reads as an empty object, so its type is undefined and
    // "data" decides. Any type present in "user_data" wins: with "ayah" there and "note" under
    // "data", the entry is not painted as a note.
    QJsonValue type
        = entry.value(QStringLiteral("user_data")).toObject().value(QStringLiteral("type"));
    if (type.isUndefined())
        type = entry.value(QStringLiteral("data")).toObject().value(QStringLiteral("type"));
    return type == QLatin1String("note");
}

} // namespace

CourseItemDelegate::CourseItemDelegate(QWidget *dialog, const SearchEngine &engine,
                                       const Theme *theme)
    : QStyledItemDelegate(dialog), m_dialog(dialog), m_engine(engine), m_theme(theme)
{
}

bool CourseItemDelegate::dark_theme() const
{
    return m_theme && m_theme->dark();
}

QString CourseItemDelegate::preview_text(const QModelIndex &index) const
{
    return course_entry_preview(index.data(CourseEntryModel::EntryRole).toJsonValue(),
                                [this](int surah) { return m_engine.get_chapter_name(surah); });
}

void CourseItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const std::optional<QJsonObject> entry
        = course_entry_object(index.data(CourseEntryModel::EntryRole).toJsonValue());
    if (!entry) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool dark = dark_theme();
    painter->save();
    const QColor fill = painted_as_note(*entry)
        ? QColor(dark ? QStringLiteral("#2a2a2a") : QStringLiteral("#C8E6C9"))
        : m_dialog->palette().color(QPalette::Base);
    painter->fillRect(option.rect, fill);

    // Selection highlight and focus frame, drawn by the plain style without the list's style
    // sheet.
    QStyle *style = m_dialog->style();
    QStyleOptionViewItem panel(option);
    panel.backgroundBrush = Qt::NoBrush;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, nullptr);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, nullptr);
    }

    // Black text on the dark theme's dark rows cannot be read: there it is white.
    painter->setPen(dark ? QColor(Qt::white) : QColor(Qt::black));
    painter->setFont(option.font);
    // The list runs right to left: a note's leading "..." stands before its text there.
    painter->setLayoutDirection(option.direction);
    painter->drawText(text_rect(option.rect),
                      Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextWordWrap,
                      preview_text(index));
    // The row's bottom border: the list's own item style is not drawn under a painted row.
    painter->setPen(QColor(QStringLiteral("#DDD")));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}

QSize CourseItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || !course_entry_object(index.data(CourseEntryModel::EntryRole).toJsonValue()))
        return size;
    // Rows are as wide as the list: what is painted is the preview, not the wider display text.
    size.setWidth(std::min(size.width(), view->viewport()->width()));
    const int width = view->viewport()->width() - kTextNarrower;
    const QString text = preview_text(index);
    if (width <= 0 || text.isEmpty())
        return size;
    const QRect needed
        = QFontMetrics(option.font)
              .boundingRect(QRect(0, 0, width, 100000), Qt::AlignRight | Qt::TextWordWrap, text);
    size.setHeight(std::max(size.height(), needed.height() + kTextTop + kRowPadding));
    return size;
}
