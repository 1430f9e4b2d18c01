#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class Theme;
class SearchEngine;

// Paints each entry of a course as one right-aligned preview line: notes over a green (light
// theme) or dark grey (dark theme) background, the other entries over the dialog's base colour.
// Rows whose user data is not an entry are painted the standard way. Rows are never edited in
// place; size hints are the standard ones, taken from the row's display text, grown where the
// preview line needs more lines in the list's width, so that no preview is cut off.
class CourseItemDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The dialog gives the palette and the style; the theme action (none counts as the light
    // theme) and the corpus (for surah names) come from the main window.
    CourseItemDelegate(QWidget *dialog, const SearchEngine &engine, const Theme *theme);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The preview line of the entry a row holds.
    QString preview_text(const QModelIndex &index) const;
    bool dark_theme() const;

private:
    QWidget *m_dialog;
    const SearchEngine &m_engine;
    QPointer<const Theme> m_theme;
};
