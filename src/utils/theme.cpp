/*
 * Updates the dark flag before emitting, so listeners read the new value.
 */
#include "utils/theme.h"

Theme::Theme(QObject *parent) : QObject(parent) { }

void Theme::set_dark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit changed(dark);
}
