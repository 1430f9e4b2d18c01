/*
 * Chooses a field's placeholder colour from its text and base colours, once when keep() attaches a
 * watcher and again on each palette, style or polish event of the field. The watcher is an event
 * filter whose parent is the field, so Qt deletes it together with the field.
 */
#include "views/widgets/readable_placeholder.h"

#include "utils/theme_colours.h"

#include <QEvent>
#include <QWidget>

ReadablePlaceholder::ReadablePlaceholder(QWidget *field) : QObject(field), m_field(field)
{
    field->installEventFilter(this);
}

void ReadablePlaceholder::keep(QWidget *field)
{
    // A second call for the same field finds the existing watcher among its direct children and
    // adds none.
    if (field->findChild<ReadablePlaceholder *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    (new ReadablePlaceholder(field))->apply();
}

bool ReadablePlaceholder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field
        && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange
            || event->type() == QEvent::Polish))
        apply();
    return QObject::eventFilter(watched, event);
}

void ReadablePlaceholder::apply()
{
    QPalette colours = m_field->palette();
    const QColor placeholder(theme_colours::placeholder_text(colours.color(QPalette::Text).name(),
                                                             colours.color(QPalette::Base).name()));
    // Setting the palette sends another change; an unchanged colour ends there.
    if (colours.color(QPalette::PlaceholderText) == placeholder)
        return;
    colours.setColor(QPalette::PlaceholderText, placeholder);
    m_field->setPalette(colours);
}
