// The note commands of the detail view, copying verses to the clipboard, and the translation
// line outside the list rows.
#include "views/main_window.h"

#include "models/copy_text.h"
#include "models/listing/verse_rows.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "views/detail_view.h"
#include "views/user_data_commands.h"
#include "views/widgets/notes_widget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QListView>

bool MainWindow::detail_view_shown() const
{
    return detail_view && detail_view->isVisible();
}

void MainWindow::focus_note_editor()
{
    if (!detail_view_shown()) {
        const QModelIndex index = results_view->currentIndex();
        if (!index.isValid()) {
            showMessage(tr("No verse selected"), 3000, MessageKind::Error);
            return;
        }
        show_detail_view(index);
        // A row without a verse opens nothing, and there is no note to edit.
        if (!detail_view_shown())
            return;
    }
    detail_view->notes_widget->enable_editing();
}

void MainWindow::delete_note()
{
    if (!detail_view_shown()) {
        showMessage(tr("الرجاء فتح عرض التفاصيل أولاً"), 5000, MessageKind::Error);
        return;
    }
    detail_view->notes_widget->delete_note();
}

void MainWindow::copy_verses(const VerseResults &rows)
{
    // The shown translation's line follows each run of verses.
    const std::shared_ptr<const Translation> translation = shown_translation();
    const QString text = copy_text::build(
        rows, get_current_version(),
        [this](int surah) { return search_engine->get_chapter_name(surah); }, translation.get());
    QApplication::clipboard()->setText(text);
}

void MainWindow::copy_selected_results()
{
    const QModelIndexList selected = results_view->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        showMessage(tr("No verses selected"), 3000, MessageKind::Error);
        return;
    }
    VerseResults rows;
    for (const QModelIndex &index : selected) {
        if (const std::optional<VerseResult> row = verse_at(index))
            rows.append(*row);
    }
    copy_verses(rows);
    showMessage(tr("Copied %1 selected verses").arg(selected.size()), 3000);
}

void MainWindow::copy_all_results()
{
    // The model's whole list, also the rows it has not revealed yet.
    const VerseResults &all = model->results();
    if (all.isEmpty()) {
        showMessage(tr("No results to copy"), 3000, MessageKind::Error);
        return;
    }
    VerseResults rows;
    for (const VerseResult &row : all) {
        if (!row.is_pinned)
            rows.append(row);
    }
    if (rows.isEmpty()) {
        showMessage(tr("No search results to copy"), 3000, MessageKind::Error);
        return;
    }
    copy_verses(rows);
    showMessage(tr("Copied all results to clipboard"), 3000);
}

void MainWindow::follow_translation_beyond_rows()
{
    // The notes panel is left as it is, so a note being edited keeps its unsaved text.
    if (detail_view_shown() && current_detail_result)
        detail_view->render_context(*current_detail_result, *search_engine, get_current_version(),
                                    dark_theme());
    if (user_data_commands)
        user_data_commands->translation_changed();
}
