// Themes, the verse font size, the permanent highlight words and the About box.
#include "views/main_window.h"

#include "models/database/pinned_verses.h"
#include "utils/theme.h"
#include "views/appearance.h"

#include <QAction>
#include <QListView>

// Theme, font size and highlight settings are changed by the appearance object, to which these
// commands pass on. The queries below give other classes the current state, and
// set_highlight_words stores a new word list and repaints.
void MainWindow::update_theme_style(bool dark)
{
    m_appearance->apply_theme(dark);
}

void MainWindow::increase_font_size()
{
    m_appearance->step_font_size(+1);
}

void MainWindow::decrease_font_size()
{
    m_appearance->step_font_size(-1);
}

void MainWindow::load_highlight_settings()
{
    m_appearance->load_highlight_settings();
}

void MainWindow::toggle_highlighting(bool enabled)
{
    m_appearance->toggle_highlighting(enabled);
}

void MainWindow::configure_highlight_words()
{
    m_appearance->configure_highlight_words();
}

void MainWindow::about_dialog()
{
    show_about_box(this);
}

bool MainWindow::is_pinned_verse(int surah, int ayah) const
{
    // Until the pinned verses exist, no verse counts as pinned.
    return m_pinned_verses && m_pinned_verses->contains({surah, ayah});
}

bool MainWindow::highlighting_enabled() const
{
    // Without its action, highlighting counts as off.
    return m_highlight_action && m_highlight_action->isChecked();
}

QStringList MainWindow::permanent_highlight_words() const
{
    return m_highlight_words;
}

bool MainWindow::dark_theme() const
{
    return m_theme->dark();
}

void MainWindow::set_highlight_words(const QStringList &words)
{
    m_highlight_words = words;
    // A repaint is enough, as the rows themselves stay the same; before the list view exists there
    // is nothing to repaint.
    if (m_results_view)
        m_results_view->viewport()->update();
}
