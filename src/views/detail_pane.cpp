/*
 * Switches the window between its results list and the detail view, and passes note commands on to
 * the view's notes panel. It keeps no state beyond the window reference, so whether a verse is
 * open is read from the view's visibility. Opening by list row or by surah and ayah both end in
 * show(), which fills the view before swapping it with the list.
 */
#include "views/detail_pane.h"

#include "models/listing/status_line.h"
#include "models/listing/verse_rows.h"
#include "models/search_engine.h"
#include "utils/theme.h"
#include "views/detail_view.h"
#include "views/main_window.h"
#include "views/user_data_commands.h"
#include "views/widgets/notes_widget.h"

#include <QListView>
#include <QPlainTextEdit>
#include <QTextBrowser>

DetailPane::DetailPane(MainWindow &window) : m_window(window) { }

bool DetailPane::shown() const
{
    // A view that does not exist yet counts as not shown, and so does one whose window is hidden,
    // since isVisible() also depends on the parents.
    return m_window.detail_view() && m_window.detail_view()->isVisible();
}

void DetailPane::show_results()
{
    m_window.detail_view()->hide();
    m_window.results_view()->show();
    m_window.results_view()->setFocus();
}

void DetailPane::show_row(const QModelIndex &index)
{
    if (const std::optional<VerseResult> row = verse_at(index))
        show(*row);
}

bool DetailPane::show_verse(int surah, int ayah)
{
    const VerseResults rows = m_window.search_engine()->search_by_surah_ayah(surah, ayah);
    // The first row must match the request, so a result for another verse is refused and the view
    // stays as it was.
    if (rows.isEmpty() || rows.first().surah != surah || rows.first().ayah != ayah)
        return false;
    show(rows.first());
    return true;
}

void DetailPane::show(const VerseResult &result)
{
    DetailView *view = m_window.detail_view();
    // Kept in the window because follow_translation() later renders the same verse again from this
    // copy.
    m_window.m_current_detail_result = result;
    const QString version = m_window.get_current_version();
    const bool dark = m_window.theme()->dark();
    m_window.update_theme_style(dark);
    view->display_ayah(*m_window.current_detail_result(), *m_window.search_engine(), version, dark);
    view->show();
    // Hidden before the focus is set, as Qt moves the focus elsewhere when the widget holding it
    // is hidden.
    m_window.results_view()->hide();
    // The keys then scroll the verses rather than the note under them.
    view->text_browser->setFocus(Qt::OtherFocusReason);
}

void DetailPane::focus_note_editor()
{
    if (!shown()) {
        const QModelIndex index = m_window.results_view()->currentIndex();
        if (!index.isValid()) {
            m_window.showMessage(tr("No verse selected"), 3000, MessageKind::Error);
            return;
        }
        show_row(index);
        // A row without a verse opens nothing, and there is no note to edit.
        if (!shown())
            return;
    }
    // By now show() has pointed the notes panel at the row's verse through display_ayah(), so
    // editing starts on that verse's note.
    m_window.detail_view()->notes_widget->enable_editing();
}

void DetailPane::delete_note()
{
    if (!shown()) {
        m_window.showMessage(tr("الرجاء فتح عرض التفاصيل أولاً"), 5000, MessageKind::Error);
        return;
    }
    m_window.detail_view()->notes_widget->delete_note();
}

void DetailPane::show_verse_notes()
{
    const NotesWidget *panel = shown() ? m_window.detail_view()->notes_widget : nullptr;
    // The panel is null while the view is closed; surah and ayah must both be set because they are
    // dereferenced below.
    if (!panel || !panel->current_surah || !panel->current_ayah) {
        m_window.showMessage(tr("الرجاء فتح عرض التفاصيل أولاً"), 5000, MessageKind::Error);
        return;
    }
    m_window.user_data_commands()->show_verse_notes(*panel->current_surah, *panel->current_ayah);
}

bool DetailPane::save_note_being_edited()
{
    DetailView *view = m_window.detail_view();
    if (!view->isVisible() || !view->notes_widget->editor->hasFocus())
        return false;
    view->notes_widget->save_note();
    return true;
}

void DetailPane::follow_translation()
{
    // The notes panel is left as it is, so a note being edited keeps its unsaved text.
    if (shown() && m_window.current_detail_result())
        m_window.detail_view()->render_context(
            *m_window.current_detail_result(), *m_window.search_engine(),
            m_window.get_current_version(), m_window.dark_theme());
    // Told even when no verse is open, since this does not depend on the detail view.
    if (m_window.user_data_commands())
        m_window.user_data_commands()->translation_changed();
}
