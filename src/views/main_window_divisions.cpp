// Listing the traditional divisions, and the commands that move through them.
#include "views/main_window.h"

#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"
#include "models/search_engine.h"
#include "views/division_commands.h"
#include "views/division_marks.h"
#include "views/reading_row.h"

#include <QAction>
#include <QDebug>
#include <QListView>

#include <exception>

void MainWindow::open_go_to()
{
    division_commands->open_go_to();
}

void MainWindow::next_juz()
{
    division_commands->step(DivisionKind::Juz, 1);
}

void MainWindow::previous_juz()
{
    division_commands->step(DivisionKind::Juz, -1);
}

void MainWindow::next_page()
{
    division_commands->step(DivisionKind::Page, 1);
}

void MainWindow::previous_page()
{
    division_commands->step(DivisionKind::Page, -1);
}

void MainWindow::list_division(DivisionKind kind, int number)
{
    try {
        const Divisions *divisions = shown_divisions();
        const std::optional<VerseSpan> span
            = divisions ? divisions->range(kind, number) : std::nullopt;
        if (!span) {
            showMessage(tr("No such division"), 3000, MessageKind::Error);
            return;
        }
        const VerseResults rows
            = search_engine->search_by_range(*span, highlight_words);
        m_session->set_listing(Listing::division_listing(kind, number, span->first.surah),
                               ReadingSession::Origin::Program);
        total_occurrences = 0;
        update_results(rows, {});
        show_results_view();
        // Its first verse is the current row (the pinned rows, if any, stay above it).
        _scroll_to_ayah(span->first.surah, span->first.ayah);
        results_view->setFocus();
        remember_reading_place();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error listing a division:" << e.what();
        showMessage(tr("Error loading surah"), 3000, MessageKind::Error);
    }
}

std::optional<std::pair<DivisionKind, int>> MainWindow::listed_division() const
{
    return ::listed_division(listing());
}

std::optional<VerseResult> MainWindow::reading_verse() const
{
    return m_reading_row ? m_reading_row->verse() : std::nullopt;
}
