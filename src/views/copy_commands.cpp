/*
 * Turns rows of the list into text and puts it on the clipboard. copy_selected and copy_all each
 * gather their rows, stopping with an error message when nothing is selected or listed. Both then
 * pass them to copy, which builds the text with the window's current version, chapter names and
 * translation.
 */
#include "views/copy_commands.h"

#include "models/copy_text.h"
#include "models/listing/status_line.h"
#include "models/listing/verse_rows.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "views/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QListView>

CopyCommands::CopyCommands(MainWindow &window) : m_window(window) { }

void CopyCommands::copy(const VerseResults &rows)
{
    // The shown translation's line follows each run of verses.
    const std::shared_ptr<const Translation> translation = m_window.shown_translation();
    const SearchEngine &engine = *m_window.search_engine();
    // The builder gets a bare pointer to the translation, so the shared one above must live until
    // it returns.
    const QString text = copy_text::build(
        rows, m_window.get_current_version(),
        [&engine](int surah) { return engine.get_chapter_name(surah); }, translation.get());
    QApplication::clipboard()->setText(text);
}

void CopyCommands::copy_selected()
{
    const QModelIndexList selected = m_window.results_view()->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        m_window.showMessage(tr("No verses selected"), 3000, MessageKind::Error);
        return;
    }
    VerseResults rows;
    for (const QModelIndex &index : selected) {
        // An index that yields no verse is left out.
        if (const std::optional<VerseResult> row = verse_at(index))
            rows.append(*row);
    }
    copy(rows);
    m_window.showMessage(tr("Copied %1 selected verses").arg(selected.size()), 3000);
}

void CopyCommands::copy_all()
{
    // The model's whole list, also the rows it has not revealed yet.
    const VerseResults &all = m_window.model()->results();
    if (all.isEmpty()) {
        m_window.showMessage(tr("No results to copy"), 3000, MessageKind::Error);
        return;
    }
    VerseResults rows;
    for (const VerseResult &row : all) {
        if (!row.is_pinned)
            rows.append(row);
    }
    // A list of pinned rows alone is not empty but leaves nothing here, and so gets a message of
    // its own.
    if (rows.isEmpty()) {
        m_window.showMessage(tr("No search results to copy"), 3000, MessageKind::Error);
        return;
    }
    copy(rows);
    m_window.showMessage(tr("Copied all results to clipboard"), 3000);
}
