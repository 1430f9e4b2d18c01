/*
 * Paints one course entry per row: a background that sets notes apart, the selection and focus
 * marks, and a preview text on top. paint() reads the entry from the model's EntryRole and builds
 * the text through preview_text(), which takes surah names from the search engine. The order of
 * drawing matters, since each layer covers the one before it.
 */
#include "views/dialogs/courses/course_item_delegate.h"

#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/course_preview.h"
#include "models/search_engine.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace {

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
                                       QAction *theme_action)
    : QStyledItemDelegate(dialog), m_dialog(dialog), m_engine(engine), m_theme_action(theme_action)
{
}

// Read anew at each paint, so a theme change shows at the next repaint. Without an action the
// light colours apply.
bool CourseItemDelegate::dark_theme() const
{
    return m_theme_action && m_theme_action->isChecked();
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
    // An entry that is not a JSON object gets the standard item drawing. This return comes before
    // painter->save(), so the save and restore calls stay paired.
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
    // Without this, a background brush set for the item would be painted over the fill above.
    panel.backgroundBrush = Qt::NoBrush;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, nullptr);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the part shared by all style options, such as the rectangle, state and
        // palette.
        focus.QStyleOption::operator=(option);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, nullptr);
    }

    painter->setPen(Qt::black);
    painter->setFont(option.font);
    // Leaves 40 pixels free on the left and 5 on the right: in a row 300 wide starting at 0, the
    // text runs from 40 to 295.
    const QRect text_rect(option.rect.left() + 40, option.rect.top() + 5, option.rect.width() - 45,
                          option.rect.height());
    painter->drawText(text_rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                      preview_text(index));
    painter->restore();
}
