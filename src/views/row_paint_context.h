#pragma once

#include <QStringList>

#include <memory>

class Translation;

// What the verse row painter asks of the window that shows the list: the pinned verses, the
// permanent highlight words and whether they are switched on, the theme and the translation shown
// under the verses. The painter finds
// it through its view's top-level window; a window without it paints plain rows.
class RowPaintContext
{
public:
    virtual ~RowPaintContext() = default;
    virtual bool is_pinned_verse(int surah, int ayah) const = 0;
    virtual bool highlighting_enabled() const = 0;
    virtual QStringList permanent_highlight_words() const = 0;
    virtual bool dark_theme() const = 0;
    // Null while no translation is shown.
    virtual std::shared_ptr<const Translation> shown_translation() const = 0;
};
